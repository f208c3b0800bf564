#!/usr/bin/env bash
# The Debian package as a new user makes it: ./scripts/package in a build folder of its own, which
# must build every file the install rules install and name the .deb the README names. The package
# would install here (apt-get's simulation resolves its dependencies), lintian finds no error in
# it, and unpacked from it (dpkg-deb -x into a temporary root, not installed) quarrion-batch finds
# the link of a post and the program starts with a home folder of its own: the read-me from its
# share folder comes first, then the main window, which captures a copy made by xclip; everything
# it writes lands in the home folder's data folder and nothing in the unpacked tree.
source "$(dirname "$0")/e2e-common.sh"
source_dir=${QUARRION_SOURCE_DIR:?}
root=$dir/root
id=com.example.quarrion

BUILD_DIR=$dir/build "$source_dir/scripts/package" >"$dir/package.log" 2>&1 ||
  { tail -50 "$dir/package.log" >&2; fail "./scripts/package did not make the package"; }
named=$(grep -o 'build/package/quarrion_[^ `]*\.deb' "$source_dir/README.md" | head -1)
[ -n "$named" ] || fail "the README names no package file"
deb=$dir/${named}
[ -f "$deb" ] || fail "no $named was made: $(ls "$dir/build/package" 2>&1)"

apt-get -s -q -o Debug::NoLocking=1 install "$deb" >"$dir/apt.log" 2>&1 ||
  { cat "$dir/apt.log" >&2; fail "apt-get would not install the package"; }
grep -q '^Inst quarrion ' "$dir/apt.log" || { cat "$dir/apt.log" >&2; fail "apt-get would not install quarrion"; }

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libpcre2-32-0 libxlsxwriter fonts-noto-cjk; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Exit status 1: a tag of error level; 2: lintian itself failed.
lintian --fail-on error --tag-display-limit 0 "$deb" >"$dir/lintian.log" 2>&1 ||
  { cat "$dir/lintian.log" >&2; fail "lintian reports errors"; }

dpkg-deb -x "$deb" "$root"
entry=$root/usr/share/applications/$id.desktop
desktop-file-validate "$entry" || fail "the menu entry is not valid"
for key in 'Name[zh_CN]' 'GenericName[zh_CN]' 'Comment[zh_CN]'; do
  awk -F= -v key="$key" '$1 == key && $2 != "" { found = 1 } END { exit !found }' "$entry" ||
    fail "the menu entry has no $key"
done
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$dir/appstream.log" 2>&1 ||
  { cat "$dir/appstream.log" >&2; fail "the metainfo is not valid"; }
for size in 16 22 24 32 48 64 128; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x$size" ] || fail "no ${size} px icon"
done
[ -f "$root/usr/share/quarrion/images/Template.html" ] || fail "the export template is not shipped"
[ -f "$root/usr/share/quarrion/readme.txt" ] || fail "the read-me is not shipped"
[ -f "$root/usr/share/man/man1/quarrion-batch.1.gz" ] || fail "the man page of quarrion-batch is not shipped"
# One version throughout: the package's own, the command's, both manuals', the metainfo's newest
# release and the changelog's newest entry.
version=$(dpkg-deb -f "$deb" Version)
said=$("$root/usr/bin/quarrion-batch" --version)
[ "$said" = "quarrion-batch (Quarrion) $version" ] || fail "quarrion-batch --version does not say $version: $said"
for page in quarrion quarrion-batch; do
  title=$(zcat "$root/usr/share/man/man1/$page.1.gz" | sed -n 1p)
  [[ $title == *"$version\" \"User Commands\"" ]] || fail "the man page of $page does not name $version: $title"
done
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's release is not $version"
newest=$(zcat "$root/usr/share/doc/quarrion/changelog.gz" | sed -n 1p)
[[ $newest == "quarrion ($version) "* ]] || fail "the changelog's newest entry is not $version: $newest"
find "$root" | sort >"$dir/unpacked.txt"
printf '%s\n' "链接：https://pan.baidu.com/s/1AbCdEf 提取码：x7k2" |
  "$root/usr/bin/quarrion-batch" links --presets >"$dir/batch.tsv" 2>&1 ||
  { cat "$dir/batch.tsv" >&2; fail "the packaged quarrion-batch did not run"; }
grep -q 'https://pan.baidu.com/s/1AbCdEf.*x7k2' "$dir/batch.tsv" ||
  { cat "$dir/batch.tsv" >&2; fail "the packaged quarrion-batch found no link"; }

keep_x_client
QUARRION_E2E_CONTROL_MAP="$map" "$root/usr/bin/quarrion" >"$dir/stdout.txt" 2>&1 </dev/null &
app=$!
pids+=($app)

# The read-me of the share folder; "不再显示本窗口" and "关闭" in its bottom row, inset 90 pixels.
readme=
for _ in $(seq 150); do
  readme=$(window_titled "“Quarrion”说明")
  [ -n "$readme" ] && break
  kill -0 "$app" 2>/dev/null || fail "the program ended before its read-me showed"
  sleep 0.2
done
[ -n "$readme" ] || fail "the read-me did not show"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$readme")"
xdotool mousemove $((X + 90 + 8)) $((Y + HEIGHT - 25)) click 1
sleep 0.3
xdotool mousemove $((X + WIDTH - 90 - 30)) $((Y + HEIGHT - 25)) click 1
wait_for "$map"

click "ctrl_multiSource#1" # " 文本捕获 "
offer "装好的程序 before listening"
reads=$(served "$offer")
click ctrl_butStart
# The poller reads what is on the clipboard as its starting point: a copy after that is a change.
wait_served "$offer" $((reads + 1))
offer "装好的程序 captured"
wait_saved "$data/record.txt" "装好的程序 captured"
kill -0 "$app" 2>/dev/null || fail "the program ended"

[ -f "$data/system.db" ] || fail "no system.db in the data folder"
cmp "$root/usr/share/quarrion/readme.txt" "$data/meread.txt" || fail "the read-me opt-out is not in the data folder"
find "$root" | sort | diff "$dir/unpacked.txt" - || fail "the program wrote into its installed tree"
echo "1 passed, 0 failed"
