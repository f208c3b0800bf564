#pragma once
// Where the window's controls are on the screen, for the end-to-end tests: they click the real
// buttons and tabs like a user and need to know where those are. Written only when the tests ask
// for it through QUARRION_E2E_CONTROL_MAP; a normal run never writes it.

class QString;
class QWidget;

namespace app {

/// Writes one line per named control, "name x y width height" in screen pixels, and one line per
/// tab of each tab widget, "name#index x y width height".
bool writeControlMap(QWidget* window, const QString& path);

/// Writes the window's map once it is laid out, and again whenever one of its tab widgets shows
/// another page: only visible controls are listed, so a new page brings new controls.
void watchWindow(QWidget* window, const QString& path);

/// From now on, writes the map of every dialog once it is shown and laid out, to
/// "<path>.<the dialog's object name>", so the tests can drive the dialogs too.
void watchDialogs(const QString& path);

} // namespace app
