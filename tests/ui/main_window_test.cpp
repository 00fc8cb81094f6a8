/*
 * Drives a MainWindow through its own widgets and checks what they show afterwards. In most tests
 * text goes into the paste box and is parsed during that same call, so the position text, value
 * boxes, raw line and chart can be compared at once, without waiting. Selector and options are
 * then worked by key and mouse to see which of those views follow and which stay. The helper
 * frames carry hand-computed values, while numbered frames carry their own number, so a record can
 * be told by what it shows. The step and locale tests do without the fixture and its window.
 */
#include "decoder/field_table.h"
#include "decoder/telemetry_store.h"
#include "frame_builder.h"
#include "main_window.h"
#include "telemetry_chart.h"
#include "window_fixture.h"
#include "window_style.h"

#include <QAction>
#include <QApplication>
#include <QCategoryAxis>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvanta {
namespace {

using test::MakeFrame;
using test::NumberedFrame;
using test::NumberedFrames;

// The colour a value box has before the first refresh. A refresh replaces it with the plain or the
// selected background, so a box that still has it was not touched.
const QColor InitialBackground = WindowBackground;

// A frame with a value of every display kind worth seeing in its box.
QString RichFrame()
{
    // Fields not listed read as zero: from this frame the tests expect 0 for parameters 2 and 47.
    return MakeFrame({
        {0, "AAAA"}, // frame mark: Telemetry
        {1, "2B"},   // 43 / 10 = 4.3
        {6, "00"},   // 0 - 64
        {8, "07"},   // 7 * 1.3 / 100 = 0.091
        {11, "08"},  // mode 2; also sets 9 and 10 to ON
        {12, "800"}, // low ten bits 0: -600
        {14, "2"},   // bit 1 set: FAIL, bit 0 clear: OK
        {16, "8"},   // bit 3 set: OFF
        {44, "5"},   // XW-2E
    });
}

// A frame whose frame mark, mode and satellite yield no text.
QString PlainFrame()
{
    // As the second record this frame shows that texts are left standing: a value without a text
    // does not clear what the record before it wrote. Box 44 still gets its number, 7; it is the
    // satellite label that gets nothing.
    return MakeFrame({{0, "1234"}, {11, "00"}, {44, "7"}});
}

// Adds readings over the whole row of options and boxes to the window fixture. Comparing complete
// index lists also catches an option or box that is marked in addition to the expected one.
class MainWindowTest : public test::WindowFixture
{
  protected:
    // Replaces the whole text as one change. The parse has run when this returns, which the
    // callers rely on when they check the widgets on the next line.
    void paste(const QString &text) const { text3()->setPlainText(text); }

    // Indices come in ascending order, so the result can be compared with a literal list. It is
    // empty after a parse that no option click came before.
    std::vector<int> checkedOptions() const
    {
        std::vector<int> checked;
        for (int i = 0; i < ParameterCount; ++i) {
            if (option(i)->isChecked()) {
                checked.push_back(i);
            }
        }
        return checked;
    }

    // Base is the palette role a line edit paints behind its text, so this is the colour the user
    // sees.
    static QColor background(const QLineEdit *box) { return box->palette().color(QPalette::Base); }

    // Indices of the value boxes with the given background.
    std::vector<int> boxesWith(const QColor &colour) const
    {
        std::vector<int> boxes;
        for (int i = 0; i < ParameterCount; ++i) {
            if (background(text2(i)) == colour) {
                boxes.push_back(i);
            }
        }
        return boxes;
    }
};

// The state before any text was pasted. Option 11 is checked from the start, yet nothing is
// charted and no box is marked for it.
TEST_F(MainWindowTest, StartsAsLaidOut)
{
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Orvanta");
    EXPECT_TRUE(window->windowIcon().availableSizes().contains(QSize(64, 64)));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_TRUE(text3()->toPlainText().isEmpty());
    EXPECT_TRUE(text4()->text().isEmpty());
    EXPECT_TRUE(label1()->text().isEmpty());
    EXPECT_TRUE(find<QLabel>(QStringLiteral("Label2"))->text().isEmpty());
    EXPECT_EQ(text1()->text(), "Text1");
    EXPECT_EQ(frame3()->title(), "Chart");
    EXPECT_EQ(find<QGroupBox>(QStringLiteral("Frame1"))->title(), "Telemetry");
    EXPECT_EQ(checkedOptions(), std::vector<int>{11});
    // The count equals the number of parameters, so box 11 has the initial colour too although its
    // option is checked.
    EXPECT_EQ(boxesWith(InitialBackground).size(), std::size_t{ParameterCount});
    for (int i = 0; i < ParameterCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(text2(i)->text().isEmpty());
        EXPECT_TRUE(text2(i)->isReadOnly());
        // The widget index is also the index into the field table: option, value box and unit
        // label i all belong to Fields[i]. Reordering the table without the widgets fails here.
        const FieldSpec &field = Fields[static_cast<std::size_t>(i)];
        EXPECT_EQ(option(i)->text().toStdString(), field.caption);
        EXPECT_EQ(find<QLabel>(QStringLiteral("Label3(%1)").arg(i))->text().toStdString(),
                  field.unit);
    }
    // Records are counted from 1, so the selector stands at 1 even while there is none.
    EXPECT_EQ(hscroll1()->value(), 1);
    EXPECT_TRUE(hscroll1()->isEnabled());
    EXPECT_EQ(chart()->rowCount(), 0);

    auto *command1 = find<QPushButton>(QStringLiteral("Command1"));
    EXPECT_EQ(command1->text(), "S");
    EXPECT_TRUE(command1->isVisible());
    EXPECT_EQ(window->screenshotButton(), command1);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("Picture2"))->isVisible());
    // The surface covers the whole central widget, so its rectangle must follow any change of the
    // window's size.
    EXPECT_EQ(window->captureSurface()->geometry(), window->centralWidget()->rect());

    // Qt reports a focus widget only while a window of the application is active, so activation is
    // awaited before the focus is read.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), hscroll1());
}

TEST_F(MainWindowTest, HasTheMenus)
{
    auto *file = find<QMenu>(QStringLiteral("MnuFile"));
    auto *tlmFile = find<QMenu>(QStringLiteral("MnuTLMFile"));
    EXPECT_EQ(file->title(), "File");
    EXPECT_EQ(tlmFile->title(), "TLMFile");
    EXPECT_EQ(find<QAction>(QStringLiteral("MnuFileExit"))->text(), "Exit");
    EXPECT_EQ(find<QAction>(QStringLiteral("MnuWriteTextfile"))->text(), "Write Textfile");
    auto *info = find<QAction>(QStringLiteral("MnuInfo"));
    EXPECT_EQ(info->text(), "Info");
    // Info sits in the menu bar as a plain action: it has no menu of its own, and a click on it
    // triggers it directly.
    EXPECT_EQ(info->menu(), nullptr);
    EXPECT_TRUE(window->menuBar()->actions().contains(info));

    // Each reaches its slot: the about window, the report, the screenshot.
    info->trigger();
    EXPECT_NE(window->aboutWindow(), nullptr);
    // The report is written before trigger() returns, so the file can be looked for straight away
    // in the program folder.
    window->writeTextfileAction()->trigger();
    EXPECT_TRUE(QFileInfo::exists(programFolder.filePath(QStringLiteral("orvanta_tlm.txt"))));
    QTest::mouseClick(window->screenshotButton(), Qt::LeftButton);
    // The name has a varying part and the format may be either of two, so any match will do.
    EXPECT_FALSE(QDir(programFolder.path())
                     .entryList({QStringLiteral("orvanta_*.bmp"), QStringLiteral("orvanta_*.png")})
                     .isEmpty());

    // Exit comes last because it closes the window that the steps above need.
    window->exitAction()->trigger();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, ControlsStandWhereDesigned)
{
    EXPECT_EQ(window->centralWidget()->size(), QSize(760, 726));
    // Equal minimum and maximum sizes keep the user from resizing the window, so the fixed
    // rectangles below stay valid.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());

    // Pixel rectangles: twips divided by 15, relative to the container.
    const struct
    {
        // For example, a width of 11175 twips gives 745 pixels. An x of 816 lies right of the
        // 760-pixel window: Text1, Option1(0) and Text2(0) are placed out of sight, but they are
        // updated like the others and other tests read them.
        const char *name = nullptr;
        QRect rect;
    } cases[] = {
        {"Text3", {8, 8, 745, 73}},          {"Frame1", {8, 88, 745, 313}},
        {"Label1", {568, 16, 161, 17}},      {"Frame3", {8, 408, 745, 281}},
        {"MSChart1", {8, 16, 729, 257}},     {"Command1", {8, 696, 33, 17}},
        {"Label2", {56, 696, 449, 17}},      {"Text4", {624, 696, 49, 19}},
        {"HScroll1", {680, 696, 73, 25}},    {"Text1", {816, 368, 209, 25}},
        {"Option1(11)", {16, 24, 161, 17}},  {"Text2(11)", {184, 24, 369, 19}},
        {"Option1(1)", {16, 48, 161, 17}},   {"Text2(2)", {424, 48, 41, 19}},
        {"Label3(3)", {712, 48, 17, 17}},    {"Label3(9)", {712, 80, 25, 17}},
        {"Option1(0)", {816, 336, 161, 17}}, {"Text2(0)", {984, 336, 41, 19}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // geometry() is relative to the parent widget, so moving a control into another container
        // changes its rectangle even if it looks the same on screen.
        EXPECT_EQ(find<QWidget>(QLatin1String(c.name))->geometry(), c.rect);
    }

    // Parameter 47 alone in the last row, in the first column.
    const int lastTop = option(47)->geometry().top();
    EXPECT_EQ(lastTop, 288);
    // The loop starts at 1 because option 0 stands apart from the grid at a top of 336, below the
    // last row's 288, and would fail the comparison.
    for (int i = 1; i < 47; ++i) {
        EXPECT_LT(option(i)->geometry().top(), lastTop) << i;
    }
}

TEST_F(MainWindowTest, EveryCaptionFitsItsButton)
{
    for (int i = 0; i < ParameterCount; ++i) {
        QRadioButton *button = option(i);
        SCOPED_TRACE(button->text().toStdString());
        // QFontInfo tells the font really in use, where font() would repeat the requested name
        // even if another family had been substituted. The widths measured below hold for this
        // family.
        EXPECT_EQ(QFontInfo(button->font()).family(), "Liberation Sans");
        // The text is drawn right of the indicator and its spacing.
        QStyleOptionButton style;
        // Copies the button's state, rectangle and font metrics into the option, which the style
        // needs to work out where the text goes.
        style.initFrom(button);
        style.text = button->text();
        const QRect text =
            button->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, button);
        // Two conditions together: the text area must end inside the button, and the caption must
        // be no wider than that area. Either alone would let a caption be cut off.
        EXPECT_LE(text.right(), button->rect().right());
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), text.width());
    }
    EXPECT_EQ(QFontInfo(text3()->font()).family(), "Liberation Mono");
}

TEST_F(MainWindowTest, PasteShowsTheFirstRecord)
{
    const QString second = PlainFrame();
    // Four lines, of which the chatter is no frame: it is skipped and takes no number, so the
    // numbered frame becomes record 3.
    paste(RichFrame() + "\r\nchatter between frames\r\n" + second + "\r\n" + NumberedFrame(3));

    EXPECT_EQ(text4()->text(), "#1 / 3");
    EXPECT_EQ(label1()->text(), "XW-2E (BJ1SF)");
    EXPECT_EQ(text1()->text(), RichFrame());
    // Expected texts for record 1. Box 8 shows 0.091 rounded to two decimals, box 9 is ON through
    // field 11, and box 47 shows the zero of a field that was not set.
    const struct
    {
        int index;
        const char *text;
    } boxes[] = {
        {0, "Telemetry"}, {1, "4.3"},   {6, "-64"},
        {8, "0.09"},      {9, "ON"},    {11, "Mode 2: CW Beacon continously"},
        {12, "-600.00"},  {14, "FAIL"}, {15, "OK"},
        {16, "OFF"},      {44, "5"},    {47, "0"},
    };
    for (const auto &box : boxes) {
        SCOPED_TRACE(box.index);
        EXPECT_EQ(text2(box.index)->text(), box.text);
    }

    // The refresh charts parameter 2 for all three records and checks nothing.
    EXPECT_EQ(frame3()->title(), "Primary Power Supply Curr");
    EXPECT_TRUE(checkedOptions().empty());
    EXPECT_EQ(boxesWith(SelectedValueBackground), std::vector<int>{2});
    // With one box selected the remaining ones must all be plain, so none keeps the initial
    // background after a refresh.
    EXPECT_EQ(boxesWith(PlainValueBackground).size(), std::size_t{ParameterCount - 1});
    ASSERT_EQ(chart()->rowCount(), 3);
    // Parameter 2 by record: the rich and plain frames leave it at zero, and NumberedFrame(3)
    // carries its number, 3, in it.
    const char *data[] = {"0", "0", "3"};
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(chart()->rowLabel(r), QString::number(r));
        EXPECT_EQ(chart()->data(r), data[r - 1]);
    }
    EXPECT_EQ(chart()->series()->count(), 3);
}

TEST_F(MainWindowTest, LinesEndedAnyWayAreFrames)
{
    // A carriage return with a line feed counts as one line end, and a lone one of either kind
    // ends a line too. Each text gives four records.
    for (const QString separator : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(separator.toStdString() == "\n" ? "LF" : "other");
        paste(NumberedFrames(4, separator));
        EXPECT_EQ(text4()->text(), "#1 / 4");
        EXPECT_EQ(chart()->rowCount(), 4);
    }
}

TEST(RowLabelStep, KeepsTheLabelsUnderTheChartFewEnoughToRead)
{
    // Pairs of row count and expected step, set on both sides of each change. 25 rows with step 1
    // give 25 labels, while 26 rows go to step 2 and 13 labels; 125 rows with step 5 give 25
    // again, and 126 go to step 10. No pair leads to more than 25 labels.
    const std::vector<std::pair<int, int>> steps{{1, 1},  {25, 1},  {26, 2},  {50, 2},
                                                 {51, 5}, {100, 5}, {125, 5}, {126, 10}};
    for (const auto &[rows, step] : steps) {
        SCOPED_TRACE(rows);
        EXPECT_EQ(RowLabelStep(rows), step);
    }
}

TEST_F(MainWindowTest, AHundredFramesAreChartedWithThinnedReadableLabels)
{
    paste(NumberedFrames(TelemetryStore::Capacity));
    ASSERT_EQ(chart()->rowCount(), TelemetryStore::Capacity);
    const QStringList labels = chart()->categoryAxis()->categoriesLabels();
    EXPECT_EQ(labels.first(), "1");
    // Row 1 keeps its label besides the multiples of the step, so with step 5 the second label is
    // 5 and not 6.
    EXPECT_EQ(labels.at(1), "5");
    EXPECT_EQ(labels.last(), "100");
    EXPECT_LE(labels.size(), RowLabelsShown);
    EXPECT_EQ(chart()->categoryAxis()->labelsAngle(), 0);
    // Each label stands under its own row, the points one per row.
    EXPECT_EQ(chart()->categoryAxis()->endValue("100"), 99);
    // Thinning concerns the labels alone; the series still has a point for every row.
    EXPECT_EQ(chart()->series()->count(), TelemetryStore::Capacity);

    // A smaller chart after a large one must drop the old labels as well as the old rows.
    paste(NumberedFrames(3));
    EXPECT_EQ(chart()->categoryAxis()->categoriesLabels(), (QStringList{"1", "2", "3"}));
}

TEST_F(MainWindowTest, TypingAndPastingParseAtEveryChange)
{
    text3()->setFocus();
    // Typed one character at a time, so every key press before the last parses an incomplete line.
    // The record appears with the final character.
    QTest::keyClicks(text3(), NumberedFrame(1));
    EXPECT_EQ(text4()->text(), "#1 / 1");
    EXPECT_EQ(text1()->text(), NumberedFrame(1));

    QTest::keyClick(text3(), Qt::Key_Backspace);
    // The shortened line is no frame any more. The selector stays at 1 while the count falls to 0.
    EXPECT_EQ(text4()->text(), "#1 / 0");

    // The leading line feed keeps the pasted frame off the line that the backspace spoiled.
    // Without it both would form one line and neither would be a frame.
    QGuiApplication::clipboard()->setText("\n" + NumberedFrame(2));
    QTest::keyClick(text3(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(text3(), Qt::Key_V, Qt::ControlModifier);
    // One record out of two lines: the spoiled first line is still in the box but does not count.
    EXPECT_EQ(text4()->text(), "#1 / 1");
    EXPECT_EQ(text1()->text(), NumberedFrame(2));
}

TEST_F(MainWindowTest, DroppedTextIsRefused)
{
    QMimeData mime;
    mime.setText(NumberedFrame(1));
    // Drag and drop events of a scrolling text widget arrive at its viewport, not at the widget
    // itself.
    QWidget *target = text3()->viewport();
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The drop is sent whatever became of the drag before it, so the box must withstand a drop
    // even without an accepted enter event.
    QApplication::sendEvent(target, &drop);
    EXPECT_TRUE(text3()->toPlainText().isEmpty());
    EXPECT_TRUE(text4()->text().isEmpty());
}

TEST_F(MainWindowTest, DoubleClickEmptiesThePasteBox)
{
    paste(NumberedFrames(3));
    // On a word of the first line: the double click must not select it.
    const QPoint onText(30, text3()->cursorRect().center().y());
    // The y value comes from the text cursor, which stands on the first line after the paste, and
    // x = 30 falls on that line's text.
    QTest::mouseDClick(text3()->viewport(), Qt::LeftButton, Qt::NoModifier, onText);
    EXPECT_TRUE(text3()->toPlainText().isEmpty());
    EXPECT_FALSE(text3()->textCursor().hasSelection());
    EXPECT_EQ(text4()->text(), "#1 / 0");
    // Emptying the box is a text change like any other, so it is parsed and leaves the store
    // without records.
    EXPECT_EQ(window->state().telemetry.RecordCount(), 0);
}

TEST_F(MainWindowTest, SelectorShowsTheRecordItNames)
{
    // Before the first parse the selector reaches records of the fresh store.
    QTest::keyClick(hscroll1(), Qt::Key_Right);
    // The selector can move to 2 with no record parsed. The values shown are zeros run through the
    // normal display: 0.00 for parameter 8, ON for 9, OK for 14, and no text for the frame mark.
    EXPECT_EQ(text4()->text(), "#2 / 0");
    EXPECT_EQ(text2(8)->text(), "0.00");
    EXPECT_EQ(text2(9)->text(), "ON");
    EXPECT_EQ(text2(14)->text(), "OK");
    EXPECT_TRUE(text2(0)->text().isEmpty());
    EXPECT_TRUE(text1()->text().isEmpty());

    QStringList lines{RichFrame(), PlainFrame()};
    // Numbering from 3 makes each frame's number equal to its record position, so record 7 must
    // show NumberedFrame(7).
    for (int n = 3; n <= 12; ++n) {
        lines << NumberedFrame(n);
    }
    paste(lines.join("\r\n"));
    // The selector keeps its position across the parse, so the plain frame is the first one shown
    // and the satellite label stays empty.
    EXPECT_EQ(text4()->text(), "#2 / 12");
    EXPECT_TRUE(label1()->text().isEmpty());

    // Set up after the paste, so it counts charts drawn by moving the selector. The chart shows
    // all records at once, so none is expected by the end of the test.
    QSignalSpy chartSpy(chart(), &TelemetryChart::rowsShown);
    QTest::keyClick(hscroll1(), Qt::Key_Left);
    EXPECT_EQ(text4()->text(), "#1 / 12");
    EXPECT_EQ(text1()->text(), RichFrame());
    EXPECT_EQ(label1()->text(), "XW-2E (BJ1SF)");

    // Texts that the plain record's values do not give stay as they were.
    QTest::keyClick(hscroll1(), Qt::Key_Right);
    EXPECT_EQ(text4()->text(), "#2 / 12");
    EXPECT_EQ(text1()->text(), PlainFrame());
    EXPECT_EQ(text2(0)->text(), "Telemetry");
    EXPECT_EQ(text2(11)->text(), "Mode 2: CW Beacon continously");
    EXPECT_EQ(text2(44)->text(), "7");
    EXPECT_EQ(label1()->text(), "XW-2E (BJ1SF)");

    // Nothing happens while the thumb is dragged; its release is one change.
    hscroll1()->setSliderDown(true);
    // Stands for dragging the thumb to 7; setSliderDown(false) below is the release that makes 7
    // the selected record.
    hscroll1()->setSliderPosition(7);
    EXPECT_EQ(text4()->text(), "#2 / 12");
    hscroll1()->setSliderDown(false);
    EXPECT_EQ(text4()->text(), "#7 / 12");
    EXPECT_EQ(text1()->text(), NumberedFrame(7));

    QTest::keyClick(hscroll1(), Qt::Key_End);
    EXPECT_EQ(text4()->text(), "#12 / 12");
    EXPECT_EQ(chartSpy.count(), 0);
}

TEST_F(MainWindowTest, PositionTextOfAFullStoreIsWhole)
{
    paste(NumberedFrames(TelemetryStore::Capacity));
    QTest::keyClick(hscroll1(), Qt::Key_End);
    // The longest position text there can be, since the store holds no more than its capacity of
    // 100 records.
    ASSERT_EQ(text4()->text(), "#100 / 100");

    // A line edit keeps this many pixels on each side of its text, inside its
    // contents; a text wider than what is left scrolls and loses its "#".
    constexpr int LineEditInnerMargin = 2;
    const QRect contents = text4()->contentsRect().marginsRemoved(text4()->textMargins());
    // The inner margin is taken off twice, once for each side.
    EXPECT_LE(text4()->fontMetrics().horizontalAdvance(text4()->text()),
              contents.width() - 2 * LineEditInnerMargin);
    // The box must keep its designed width, so the text has to fit into 49 pixels rather than the
    // box growing to suit it.
    EXPECT_EQ(text4()->width(), 49);
}

TEST_F(MainWindowTest, ShorterParseMovesTheSelectorBeforeTheChart)
{
    paste(NumberedFrames(5));
    QTest::keyClick(hscroll1(), Qt::Key_End);
    ASSERT_EQ(text4()->text(), "#5 / 5");

    QStringList log;
    // All four handlers write to one log, so it shows the order across widgets. textChanged is
    // sent when a text really changes, so rewriting the same text leaves no entry.
    QObject::connect(text4(), &QLineEdit::textChanged, window.get(),
                     [&log](const QString &t) { log << "position " + t; });
    QObject::connect(text2(2), &QLineEdit::textChanged, window.get(),
                     [&log](const QString &t) { log << "value " + t; });
    QObject::connect(text1(), &QLineEdit::textChanged, window.get(), [&log](const QString &t) {
        log << (t == NumberedFrame(3) ? "line 3" : "other line");
    });
    QObject::connect(chart(), &TelemetryChart::rowsShown, window.get(), [&log, this] {
        log << QStringLiteral("chart of %1").arg(chart()->rowCount());
    });
    paste(NumberedFrames(3));
    // The new count is written first, with the selector still at 5. Lowering the maximum then
    // moves the selector to 3, which updates position, value and raw line, and the chart comes
    // last. Each entry occurs once, so record 3 is not shown twice.
    const QStringList expected{"position #5 / 3", "position #3 / 3", "value 3", "line 3",
                               "chart of 3"};
    EXPECT_EQ(log, expected);
}

TEST_F(MainWindowTest, ParseOfNoFramesKeepsTheMinimumAtOne)
{
    paste(NumberedFrames(3));
    QTest::keyClick(hscroll1(), Qt::Key_End);

    QStringList positions;
    QObject::connect(text4(), &QLineEdit::textChanged, window.get(),
                     [&positions](const QString &t) { positions << t; });
    paste(QStringLiteral("no frame here"));
    // Again the count comes first with the old position 3, and then the selector falls back to 1.
    EXPECT_EQ(positions, QStringList({"#3 / 0", "#1 / 0"}));
    // The selector may stand at 1 or 0; the chart keeps the rows it had.
    EXPECT_EQ(chart()->rowCount(), 3);
    QTest::keyClick(hscroll1(), Qt::Key_Right);
    EXPECT_EQ(text4()->text(), "#0 / 0");
    QTest::keyClick(hscroll1(), Qt::Key_Right);
    EXPECT_EQ(text4()->text(), "#0 / 0");

    positions.clear();
    paste(NumberedFrames(2));
    // The selector still stands at 0 when the new count is written. Restoring the range to 1 to 2
    // then lifts it to 1, and 0 can no longer be reached.
    EXPECT_EQ(positions, QStringList({"#0 / 2", "#1 / 2"}));
    EXPECT_EQ(hscroll1()->minimum(), 1);
    EXPECT_EQ(hscroll1()->maximum(), 2);
    QTest::keyClick(hscroll1(), Qt::Key_Home);
    EXPECT_EQ(text4()->text(), "#1 / 2");
}

TEST_F(MainWindowTest, OptionClickSelectsAcrossBothGroups)
{
    paste(NumberedFrames(5));
    QSignalSpy chartSpy(chart(), &TelemetryChart::rowsShown);

    // The order goes from one group to the other and back. Qt makes radio buttons exclusive among
    // siblings of one parent, so the window itself has to uncheck the option in the other group.
    const struct
    {
        int index;
        const char *caption;
    } clicks[] = {{5, "OBC Power Voltage"}, {0, "Data Frame Mark"}, {6, "OBC Temperature"}};
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.index);
        chartSpy.clear();
        QTest::mouseClick(option(click.index), Qt::LeftButton);
        EXPECT_EQ(checkedOptions(), std::vector<int>{click.index});
        EXPECT_EQ(boxesWith(SelectedValueBackground), std::vector<int>{click.index});
        EXPECT_EQ(frame3()->title(), click.caption);
        // Unchecking the previous option must not chart as well, or one click would count twice.
        EXPECT_EQ(chartSpy.count(), 1);
    }
    // Parameter 6 is the field 00 minus 64 in every frame.
    ASSERT_EQ(chart()->rowCount(), 5);
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(chart()->data(r), "-64");
    }

    // An arrow key checks the neighbouring option, which selects it once.
    chartSpy.clear();
    option(6)->setFocus();
    QTest::keyClick(option(6), Qt::Key_Down);
    const std::vector<int> checked = checkedOptions();
    ASSERT_EQ(checked.size(), std::size_t{1});
    // Which option the arrow key reaches is left open; it must be another one, and the title must
    // match its caption.
    EXPECT_NE(checked.front(), 6);
    EXPECT_EQ(frame3()->title(), option(checked.front())->text());
    EXPECT_EQ(chartSpy.count(), 1);

    // The next parse charts the parameter the user chose last.
    paste(NumberedFrames(2));
    EXPECT_EQ(frame3()->title(), option(checked.front())->text());
}

TEST_F(MainWindowTest, ChartHoldsUnroundedValuesAndKeepsRowsWithoutFrames)
{
    paste(NumberedFrames(5));
    // The rich frame makes the first row's parameter 8 differ from zero, and three records replace
    // the five charted before.
    paste(RichFrame() + "\r\n" + NumberedFrame(2) + "\r\n" + NumberedFrame(3));
    QTest::mouseClick(option(8), Qt::LeftButton);
    EXPECT_EQ(text2(8)->text(), "0.09");
    ASSERT_EQ(chart()->rowCount(), 3);
    EXPECT_EQ(chart()->data(1), "0.091");
    // Series points count from 0 and chart rows from 1, so point 0 is row 1.
    EXPECT_DOUBLE_EQ(chart()->series()->at(0).y(), 0.091);

    // No records are left after this. Choosing an option now changes the title and the marked box,
    // but the three rows stay as they were: 0.091 below is still parameter 8 under the title of
    // parameter 1.
    paste(QString());
    QTest::mouseClick(option(1), Qt::LeftButton);
    EXPECT_EQ(frame3()->title(), "Primary Power Supply Volt");
    EXPECT_EQ(boxesWith(SelectedValueBackground), std::vector<int>{1});
    ASSERT_EQ(chart()->rowCount(), 3);
    EXPECT_EQ(chart()->data(1), "0.091");
    EXPECT_EQ(chart()->rowLabel(3), "3");
}

TEST(GermanLocale, BoxesUseTheUsersDecimalSeparator)
{
    // The system locale belongs to the environment the process is started in, so this needs a run
    // of its own with the variable set; an ordinary run skips it.
    if (!qEnvironmentVariableIsSet("ORVANTA_GERMAN_RUN")) {
        GTEST_SKIP() << "runs as its own test with a German locale";
    }
    // Stops here if the German locale did not take effect, before the texts below fail for a less
    // obvious reason.
    ASSERT_EQ(QLocale::system().decimalPoint(), ",");
    // This test has no fixture, so it builds its own window and finds the boxes by object name.
    MainWindow window;
    window.findChild<QPlainTextEdit *>(QStringLiteral("Text3"))->setPlainText(RichFrame());
    const auto box = [&window](int i) {
        return window.findChild<QLineEdit *>(QStringLiteral("Text2(%1)").arg(i))->text();
    };
    EXPECT_EQ(box(1), "4,3");
    EXPECT_EQ(box(12), "-600,00");
    EXPECT_EQ(box(8), "0,09");
}

} // namespace
} // namespace orvanta
