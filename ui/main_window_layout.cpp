// The controls of the main window, their places, fonts, colours and initial
// content; the behaviour is in main_window.cpp.

#include "app_icon.h"
#include "caption_frame.h"
#include "capture_surface.h"
#include "decoder/telemetry_store.h"
#include "main_window.h"
#include "parameter_grid.h"
#include "paste_box.h"
#include "telemetry_chart.h"
#include "twips.h"
#include "window_style.h"

#include <QAction>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace orvanta {

namespace {

// Children of m_client placed at 12240, such as Text1, lie beyond the width of 11400 twips and are
// clipped from view.
constexpr QSize ClientSize{Pixels(11400), Pixels(10890)};

// The parent owns the new frame, and the rectangle is relative to that parent; the same holds for
// MakeLabel and MakeLineBox.
QGroupBox *MakeFrame(const char *name, const QString &caption, const QRect &rect, QWidget *parent)
{
    auto *frame = new CaptionFrame(caption, FrameCaptionColour, parent);
    frame->setObjectName(QLatin1String(name));
    // The controls inside state their own fonts; this one is the caption's.
    frame->setFont(SansFont(DefaultPointSize, true));
    frame->setGeometry(rect);
    return frame;
}

QLabel *MakeLabel(const char *name, const QRect &rect, const QColor &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(SansFont());
    label->setWordWrap(true);
    SetControlColours(label, text, WindowBackground);
    label->setGeometry(rect);
    return label;
}

QLineEdit *MakeLineBox(const char *name, const QRect &rect, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setFont(SansFont());
    box->setGeometry(rect);
    return box;
}

// The substituted sans-serif face is wider than the designed one. The box
// keeps its designed width and takes the largest size, up to its designed
// one, at which the widest text it can hold shows whole.
void FitFontToText(QLineEdit *box, const QString &widest)
{
    constexpr int LineEditInnerMargin = 2; // QLineEdit's own space beside its text
    constexpr qreal PointStep = 0.25;
    // The width comes from the box's geometry, so that must be set first. No space is taken off
    // for a frame, so the result fits a frameless box only.
    const int room =
        box->contentsRect().marginsRemoved(box->textMargins()).width() - 2 * LineEditInnerMargin;
    QFont font = box->font();
    // Shrinks in quarter points until the text fits. The first condition ends the loop in a box
    // too narrow for any size, before the font size could reach zero.
    while (font.pointSizeF() > PointStep && QFontMetrics(font).horizontalAdvance(widest) > room) {
        font.setPointSizeF(font.pointSizeF() - PointStep);
    }
    box->setFont(font);
}

} // namespace

// Has to run before runLoadStep, which hides m_picture2 and may show or hide m_command1. The
// parents own the widgets; the members only point to them.
void MainWindow::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Orvanta"));
    setWindowIcon(AppIcon());
    // CustomizeWindowHint switches off the default title bar buttons, so only those listed appear
    // and there is none to maximise. Changing flags hides a window already shown, so this belongs
    // before the first show.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, WindowBackground);
    palette.setColor(QPalette::Button, WindowBackground);
    setPalette(palette);

    // Parent of the controls and the area SaveScreenshot captures; the menu bar lies outside it
    // and stays out of the picture.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFixedSize(ClientSize);
    setCentralWidget(m_client);
    // Ties the window to its size hint, the fixed client area plus the menu bar, so the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_text3 = new PasteBox(m_client);
    m_text3->setObjectName(QStringLiteral("Text3"));
    m_text3->setFont(MonoFont(9));
    // Keeps each record on one visible line, as a wrapped one would look like several.
    m_text3->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetControlColours(m_text3, ControlTextColour, WindowBackground);
    m_text3->setToolTip(QStringLiteral("copy and paste the telemetry here - one record per line"));
    m_text3->setGeometry(TwipsRect(120, 120, 11175, 1095));

    // The bands are stacked with gaps of 105 twips: the paste box ends at 120 + 1095 = 1215 and
    // this frame starts at 1320; it ends at 6015 and the chart frame starts at 6120, ending at
    // 10335 above the bottom row at 10440. Changing one height means moving everything below it.
    m_frame1 = MakeFrame("Frame1", QStringLiteral("Telemetry"), TwipsRect(120, 1320, 11175, 4695),
                         m_client);

    m_label1 = MakeLabel("Label1", TwipsRect(8520, 240, 2415, 255), SatelliteColour, m_frame1);
    m_label1->setFont(SansFont(12, true));
    m_label1->setAlignment(Qt::AlignRight | Qt::AlignTop);

    m_frame3 =
        MakeFrame("Frame3", QStringLiteral("Chart"), TwipsRect(120, 6120, 11175, 4215), m_client);
    m_chart = new TelemetryChart(m_frame3);
    m_chart->setObjectName(QStringLiteral("MSChart1"));
    m_chart->setToolTip(QStringLiteral("graphical value"));
    m_chart->setGeometry(TwipsRect(120, 240, 10935, 3855));

    m_command1 = new QPushButton(QStringLiteral("S"), m_client);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(TwipsRect(120, 10440, 495, 255));

    m_label2 = MakeLabel("Label2", TwipsRect(840, 10440, 6735, 255), StatusTextColour, m_client);

    m_text4 = MakeLineBox("Text4", TwipsRect(9360, 10440, 735, 285), m_client);
    m_text4->setFrame(false);
    // Both %1 are replaced by the one argument, so a capacity of 100 measures "#100 / 100". This
    // comes after setFrame(false) because the fit allows for no frame.
    FitFontToText(m_text4, QStringLiteral("#%1 / %1").arg(TelemetryStore::Capacity));
    SetControlColours(m_text4, ControlTextColour, WindowBackground);

    m_hscroll1 = new QScrollBar(Qt::Horizontal, m_client);
    m_hscroll1->setObjectName(QStringLiteral("HScroll1"));
    m_hscroll1->setSingleStep(1);
    m_hscroll1->setPageStep(1);
    // A scroll bar takes no focus by default; without this, Tab would pass over it and the arrow
    // keys would not reach it.
    m_hscroll1->setFocusPolicy(Qt::StrongFocus);
    m_hscroll1->setGeometry(TwipsRect(10200, 10440, 1095, 375));

    // Out of view, yet still in use: WriteTextReport passes its text to ReportLines.
    m_text1 = MakeLineBox("Text1", TwipsRect(12240, 5520, 3135, 375), m_client);
    m_text1->setText(QStringLiteral("Text1"));

    // Hidden and laid over the client area by the load step.
    m_picture2 = new CaptureSurface(m_client);
    m_picture2->setObjectName(QStringLiteral("Picture2"));
    m_picture2->setGeometry(TwipsRect(12240, 600, 615, 615));

    m_grid = new ParameterGrid(m_client, m_frame1);
    // Emits optionChecked(11), but nothing can be connected to the grid just made, so no handler
    // runs and m_chosenParameter keeps its initial 2.
    m_grid->option(11)->setChecked(true);

    // The selector comes first in the tab order and has the focus at start.
    setTabOrder(m_hscroll1, m_text3);
    m_hscroll1->setFocus();
}

// Has to run before setUpOpening, which connects m_mnuFileOpen; until then the action pointers are
// null.
void MainWindow::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setFont(SansFont());

    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("MnuFile"));
    m_mnuFileOpen = file->addAction(QStringLiteral("Open\u2026"));
    m_mnuFileOpen->setObjectName(QStringLiteral("MnuFileOpen"));
    m_mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_mnuFileListen = file->addAction(QStringLiteral("Listen\u2026"));
    m_mnuFileListen->setObjectName(QStringLiteral("MnuFileListen"));
    m_mnuFileExit = file->addAction(QStringLiteral("Exit"));
    m_mnuFileExit->setObjectName(QStringLiteral("MnuFileExit"));

    QMenu *tlmFile = bar->addMenu(QStringLiteral("TLMFile"));
    tlmFile->setObjectName(QStringLiteral("MnuTLMFile"));
    m_mnuWriteTextfile = tlmFile->addAction(QStringLiteral("Write Textfile"));
    m_mnuWriteTextfile->setObjectName(QStringLiteral("MnuWriteTextfile"));

    // A bar entry that is itself the command.
    m_mnuInfo = bar->addAction(QStringLiteral("Info"));
    m_mnuInfo->setObjectName(QStringLiteral("MnuInfo"));
}

} // namespace orvanta
