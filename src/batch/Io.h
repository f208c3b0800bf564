#pragma once
// The inputs of a run (files, directories walked with -r, standard input) and the output it writes
// to (standard output, or a file that appears only when the run commits it).

#include "common/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace batch {

/// Writes "quarrion-batch: <message>" and a line feed to standard error.
void complain(const std::string& message);

/// While one lives, complain() on its thread keeps the messages in it instead of writing them: a
/// job on a worker thread hands its messages to the thread that writes them in input order.
class HeldComplaints final {
public:
    HeldComplaints();
    ~HeldComplaints();
    HeldComplaints(const HeldComplaints&) = delete;
    HeldComplaints& operator=(const HeldComplaints&) = delete;
    std::vector<std::string> take() { return std::move(kept_); }

private:
    friend void complain(const std::string& message);
    std::vector<std::string> kept_;
    HeldComplaints* outer_;
};

/// A path from UTF-8, the encoding of every argument on every platform.
std::filesystem::path pathOf(const std::string& utf8);

/// Flushes standard output; false (after a message) when something written to it was lost.
bool flushStandardOutput();

/// Whether the stream is a terminal.
bool isTerminal(std::FILE* stream);

struct Input {
    std::filesystem::path path; ///< empty for standard input
    std::string shown;          ///< the name messages and the file column use ("-" for standard input)
    bool isStdin = false;
};

/// The inputs in order: a directory becomes its regular files in path order (with -r; without it,
/// it is reported and counts as unreadable). `failed` is set when an argument cannot be used or a
/// folder under it cannot be read (each is reported; the walk goes on). A file that is `output`
/// is left out of a walk.
std::vector<Input> gatherInputs(const std::vector<std::string>& arguments, bool recursive, bool& failed,
                                const std::optional<std::string>& output = std::nullopt);

/// The input that is the file `output` names, if any: the run would overwrite what it reads.
const Input* inputThatIs(const std::vector<Input>& inputs, const std::optional<std::string>& output);

/// How -o treats an existing target: regular files (and missing ones) are replaced whole; a FIFO or
/// a character device (/dev/null, a terminal) is written in place, as a shell redirection would;
/// anything else (a folder, a block device, a socket) is refused.
enum class TargetKind { Replaced, InPlace, Refused };
TargetKind targetKind(const std::filesystem::path& path);

/// The text of one input, decoded in `encoding` or, when that is empty, in the encoding detected
/// for its bytes; nothing (after a message naming the input) when it cannot be read.
std::optional<std::u32string> readInput(const Input& input, const std::string& encoding);

/// Where the result goes. Text is encoded as it is written; with -o the bytes collect in a hidden
/// temporary file beside the target, renamed over it by commit() (and removed when the run fails or
/// is interrupted by SIGINT or SIGTERM). A FIFO or device target is written in place instead.
class Output {
public:
    /// Nothing (after a message) when the output file cannot be created.
    static std::unique_ptr<Output> open(const std::optional<std::string>& path, std::string encoding, bool crlf);

    ~Output();
    /// Writes the texts one after another; false when the encoding cannot represent one of them
    /// (then nothing of them is written). A failed write is remembered for commit().
    bool text(std::initializer_list<std::u32string_view> parts);
    bool text(std::u32string_view part) { return text({part}); }
    void bytes(std::string_view bytes);
    /// The bytes text({part}) writes when the encoding is UTF-8; safe to call from any thread.
    std::string utf8Bytes(std::u32string_view part) const;
    /// Ends the output: renames the file into place, or flushes the stream. False (after a message)
    /// when anything written was lost.
    bool commit();
    const std::string& encoding() const { return encoding_; }

private:
    Output(std::string encoding, bool crlf) : encoding_(std::move(encoding)), crlf_(crlf) {}
    void utf8(std::u32string_view text);
    std::unique_ptr<publicMethods::AtomicFile> file_;
    std::FILE* inPlace_ = nullptr; ///< a FIFO or device opened for writing
    std::string path_;
    std::string encoding_;
    bool crlf_ = false;
    bool started_ = false; ///< a UTF-16 mark has been written
    bool failed_ = false;
    int error_ = 0; ///< errno of the failed write
};

/// The progress line on standard error: "quarrion-batch: 12/1000 files". Shown only when enabled;
/// on a terminal it rewrites itself, elsewhere it writes a line now and then.
class ProgressLine {
public:
    ProgressLine(bool enabled, size_t total);
    ~ProgressLine();
    void step(size_t done);

private:
    bool enabled_;
    bool terminal_;
    size_t total_;
    double last_ = -1;
};

} // namespace batch
