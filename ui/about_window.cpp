/*
 * Builds a fixed-size window of labels entirely in its constructor. MakeLabel gives a text label
 * the common font, wrapping and top-left alignment, and the constructor then overrides what
 * differs. Positions are given in twips and count from the parent, so Label2 is placed inside
 * Frame1. The parents own the controls and delete them.
 */
#include "about_window.h"

#include "about_picture.h"
#include "twips.h"
#include "window_style.h"

#include <QFrame>
#include <QLabel>

namespace orvanta {

namespace {

// Label11 takes its height from the same 5250 twips, so the two change together.
constexpr QSize ClientSize{Pixels(8985), Pixels(5250)};
constexpr QColor InfoBackground{255, 255, 255};
constexpr QColor DisclaimerColour{128, 128, 128};
constexpr qreal TitlePointSize = 13.5;
constexpr qreal DisclaimerPointSize = 8.25;

QLabel *MakeLabel(const char *name, const QString &text, const QRect &rect, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(SansFont());
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(rect);
    return label;
}

} // namespace

QString VersionText()
{
    return QStringLiteral("Version ") + QLatin1String(ProgramVersion) + QStringLiteral("    (") +
           QLatin1String(ReleaseDate) + QStringLiteral(")");
}

QString DisclaimerText()
{
    // Neighbouring literals are joined without a gap, so each piece but the last ends in a space.
    return QStringLiteral(
        "ORVANTA IS GIVEN TO RADIO AMATEURS FREE OF CHARGE AND IS PROVIDED AS IS. ITS AUTHORS "
        "MAKE NO WARRANTY OF ANY KIND WITH REGARD TO THIS SOFTWARE, STATED OR IMPLIED, AND "
        "DISCLAIM ALL WARRANTIES, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS "
        "INCLUDED. THE WHOLE RISK AS TO THE QUALITY OF ITS RESULTS LIES WITH THE USER. IN NO "
        "EVENT SHALL THE AUTHORS BE LIABLE FOR ANY DAMAGES OF ANY KIND ARISING FROM THE USE OR "
        "THE PERFORMANCE OF THIS SOFTWARE, EVEN IF TOLD THAT THEY MIGHT OCCUR.");
}

AboutWindow::AboutWindow() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("Info"));
    setWindowTitle(QStringLiteral("Info"));
    setWindowIcon(InfoIcon());
    // With CustomizeWindowHint the window gets just the hints named here: a title and a close
    // button, none to minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Closing destroys the window; the next "Info" builds it anew.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ClientSize);
    setFont(SansFont());
    setAutoFillBackground(true);
    SetControlColours(this, ControlTextColour, InfoBackground);

    auto *label1 =
        MakeLabel("Label1", QStringLiteral("Orvanta"), TwipsRect(120, 120, 4215, 375), this);
    label1->setFont(SansFont(TitlePointSize));

    auto *frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame1->setGeometry(TwipsRect(120, 1440, 3375, 615));

    // The load step: the version line and the disclaimer.
    auto *label2 = MakeLabel("Label2", VersionText(), TwipsRect(120, 240, 3135, 255), frame1);
    // Centres the line in the frame: 120 + 3135 leaves the same 120 twips free on the right of its
    // 3375.
    label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto *label9 =
        MakeLabel("Label9", QStringLiteral("XW-2E, XW-2F"), TwipsRect(120, 3240, 2415, 375), this);
    label9->setFont(SansFont(TitlePointSize));

    auto *image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    // The label does not scale the pixmap: at 15 twips to the pixel, 4500 by 3945 twips is 300 by
    // 263 pixels, the size AboutPicture draws.
    image1->setPixmap(AboutPicture());
    image1->setGeometry(TwipsRect(4440, 0, 4500, 3945));
    image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Laid out 1095 twips high and reaching 2 pixels past the client area. In
    // the substitute fonts the disclaimer wraps to six lines, so the label
    // reaches down to the window's bottom edge instead, and the text wraps
    // inside the window.
    auto *label11 =
        MakeLabel("Label11", DisclaimerText(), TwipsRect(120, 4080, 8895, 5250 - 4080), this);
    // right() is the last column inside the label, hence the + 1. The label ends at 120 + 8895 =
    // 9015 twips, 30 past the client's 8985, so the margin is 2 pixels. This needs the geometry
    // that MakeLabel has set.
    label11->setContentsMargins(0, 0, label11->geometry().right() + 1 - ClientSize.width(), 0);
    QFont arial(QStringLiteral("Arial"));
    arial.setStyleHint(QFont::SansSerif);
    arial.setPointSizeF(DisclaimerPointSize);
    label11->setFont(arial);
    SetControlColours(label11, DisclaimerColour, InfoBackground);
}

} // namespace orvanta
