#pragma once
// The program's texts name the Windows families "宋体" and "幼圆"; map them to installed CJK families.

namespace publicMethods {

void installFontSubstitutions();

} // namespace publicMethods
