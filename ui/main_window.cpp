#include "main_window.h"

#include "about_window.h"
#include "capture_surface.h"
#include "decoder/display_text.h"
#include "decoder/number_text.h"
#include "parameter_grid.h"
#include "paste_box.h"
#include "record_selector.h"
#include "telemetry_chart.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringEncoder>

namespace orvanta {

namespace {

// Before the first parse the selector may name any record of the store.
constexpr int InitialMaximum = TelemetryStore::Capacity;
constexpr int SelectorMinimum = 1;
// Numbers handed to the chart as text always use "."; the chart reads them back.
constexpr std::string_view ChartSeparator = ".";

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : MainWindow(QCoreApplication::applicationDirPath(), InstallPrefixes(), parent)
{}

MainWindow::MainWindow(const QString &programFolder, const QStringList &installPrefixes,
                       QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder), m_installPrefixes(installPrefixes),
      m_decimalSeparator(QLocale::system().decimalPoint().toUtf8().toStdString())
{
    buildControls();
    buildMenus();
    setUpOpening();
    m_selector =
        new RecordSelector(SelectorMinimum, InitialMaximum, SelectorMinimum, m_hscroll1, this);

    connect(m_text3, &QPlainTextEdit::textChanged, this, &MainWindow::parsePasteBox);
    connect(m_selector, &RecordSelector::valueChanged, this, &MainWindow::runSelectorChange);
    connect(m_grid, &ParameterGrid::optionChecked, this, [this](int index) {
        m_chosenParameter = index;
        Option1_Click(index);
    });
    connect(m_command1, &QPushButton::clicked, this, &MainWindow::SaveScreenshot);
    connect(m_mnuWriteTextfile, &QAction::triggered, this, &MainWindow::WriteTextReport);
    connect(m_mnuInfo, &QAction::triggered, this, &MainWindow::ShowInfo);
    connect(m_mnuFileListen, &QAction::triggered, this, &MainWindow::ShowReceiver);
    // Exit ends the program at once, the about window included.
    connect(m_mnuFileExit, &QAction::triggered, this, [] {
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });

    runLoadStep();
}

// The about window has no owner; one left open when the main window goes
// (possible only when the program is ending, or in tests) goes with it.
MainWindow::~MainWindow()
{
    delete m_info;
}

void MainWindow::parsePasteBox()
{
    // One UTF-8 buffer for the life of the window: a paste of megabytes must
    // not cost fresh allocations at every keystroke.
    const QString text = m_text3->toPlainText();
    m_pasteUtf8.resize(text.size() * 3);
    QStringEncoder toUtf8(QStringConverter::Utf8);
    char *const end = toUtf8.appendToBuffer(m_pasteUtf8.data(), text);
    m_state.telemetry.ParseTelemetryText(std::string_view(
        m_pasteUtf8.constData(), static_cast<std::size_t>(end - m_pasteUtf8.constData())));
    RefreshAfterParse();
}

void MainWindow::writePositionText()
{
    const QString text =
        QStringLiteral("#%1 / %2").arg(m_selector->value()).arg(m_state.telemetry.RecordCount());
    if (m_text4->text() != text) {
        m_text4->setText(text);
    }
}

void MainWindow::runSelectorChange()
{
    writePositionText();
    if (m_selector->value() > 0) {
        ShowRecord(m_selector->value());
    }
}

void MainWindow::RefreshAfterParse()
{
    m_hscroll1->setEnabled(true);
    writePositionText();
    // May move the value, which runs the selector change right here.
    m_selector->setMaximum(m_state.telemetry.RecordCount());
    if (m_selector->value() > 0) {
        ShowRecord(m_selector->value());
        Option1_Click(m_chosenParameter);
    }
}

void MainWindow::ShowRecord(int number)
{
    const TelemetryRecord &record = m_state.telemetry.Records(number);
    for (int i = 0; i < ParameterCount; ++i) {
        const double v = record.Values[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(i) == SatelliteIndex) {
            if (const auto name = SatelliteName(v); name && m_label1->text() != FromUtf8(*name)) {
                m_label1->setText(FromUtf8(*name));
            }
        }
        // Nothing leaves the box with the text it has.
        if (const auto text = ValueText(i, v, m_decimalSeparator)) {
            m_grid->setValueText(i, FromUtf8(*text));
        }
    }
    const QString line = FromUtf8(record.LineText);
    if (m_text1->text() != line) {
        m_text1->setText(line);
    }
}

void MainWindow::Option1_Click(int index)
{
    m_grid->highlight(index);
    m_grid->uncheckAllBut(index);
    ChartParameter(index);
}

void MainWindow::ChartParameter(int index)
{
    m_frame3->setTitle(m_grid->option(index)->text());
    const int count = m_state.telemetry.RecordCount();
    if (count <= 0) {
        return;
    }
    m_chart->setRowCount(count);
    for (int r = 1; r <= count; ++r) {
        const double v = m_state.telemetry.Records(r).Values[static_cast<std::size_t>(index)];
        m_chart->setCurrentRow(r);
        m_chart->setCurrentColumn(1);
        m_chart->setCurrentData(FromUtf8(GeneralNumberText(v, ChartSeparator)));
        m_chart->setCurrentRowLabel(QString::number(r));
    }
    m_chart->showRows();
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layCaptureSurface();
}

void MainWindow::layCaptureSurface()
{
    // The capture surface always covers the whole client area.
    if (m_picture2 != nullptr) {
        m_picture2->setGeometry(m_client->rect());
    }
}

void ShowCentred(QWidget &window)
{
    window.adjustSize();
    if (const QScreen *screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    window.show();
}

} // namespace orvanta
