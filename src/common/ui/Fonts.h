#pragma once
// The program's texts name the Windows families "宋体" and "幼圆"; map them to installed CJK families.

class QFontMetrics;

namespace publicMethods {

void installFontSubstitutions();
/// The fixed layouts were drawn for a Chinese desktop whose UI font is 宋体 9 pt: Chinese
/// characters 12 px wide, ASCII 6 px. Makes that the application font (with the substitutions
/// above, Noto Sans Mono CJK SC where 宋体 is not installed). Call after the QApplication exists.
void installApplicationFont();
/// A width given in characters, counted as the layouts count them: the width of "0" each (the
/// font's average width would count the Chinese glyphs, twice as wide).
int charsWidth(const QFontMetrics& metrics, int chars);

} // namespace publicMethods
