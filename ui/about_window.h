#pragma once

#include <QString>
#include <QWidget>

namespace orvanta {

// The version line and the disclaimer of the about window.
inline constexpr char ProgramVersion[] = "0.5";
inline constexpr char ReleaseDate[] = "04 Oct 2015";
QString VersionText();
QString DisclaimerText();

// The about window Info: title, version, the satellites served, a picture and
// the disclaimer. A window of its own, without owner and modeless; it only
// displays, and it is destroyed when closed.
class AboutWindow : public QWidget
{
    Q_OBJECT
  public:
    AboutWindow();
};

} // namespace orvanta
