// The window under hostile input: pastes of junk, huge texts and too many
// frames, and thousands of random user actions, with the window's own
// invariants checked after every step.

#include "about_window.h"
#include "decoder/field_table.h"
#include "decoder/telemetry_store.h"
#include "frame_builder.h"
#include "main_window.h"
#include "telemetry_chart.h"
#include "window_files.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvanta {
namespace {

using test::NumberedFrame;
using test::NumberedFrames;

// Both tests reach the window through its widgets and read the result back from the selector text,
// the chart and the telemetry store. The paste test replaces the whole text case after case in one
// window, so a case also starts from what the last one left behind. The random test alternates
// act, which performs one action drawn from a seeded generator, with checkInvariants, which parses
// the current text in a fresh store and compares the counts. Sample lines come from one file,
// split without their line ends, and callers join them again as they need.
const QColor Yellow(255, 255, 192);
// The two backgrounds checkInvariants accepts for a text2 field; exactly one field must be Yellow
// once an option has been selected.
const QColor White(255, 255, 255);

QStringList SampleLines()
{
    const QString text = QString::fromLatin1(test::ReadAll(ORVANTA_SAMPLES_DIR "/beacons.txt"));
    return text.split(QStringLiteral("\r\n"));
}

class WindowUnderStress : public test::WindowFixture
{
  protected:
    int recordCount() const { return window->state().telemetry.RecordCount(); }
};

struct PasteCase
{
    const char *name;
    QString text;
    // The records the window should keep, which can be fewer than the frames in the text: 101
    // frames leave 100.
    int records;
};

TEST_F(WindowUnderStress, PastesOfAnyKindKeepTheWindowConsistent)
{
    const QString sample = SampleLines().join(QStringLiteral("\r\n"));
    QString junk;
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is exclusive, so values run from 1 to 0xD7FF: no NUL, which has its own
        // cases, and no surrogates, which unpaired would be invalid UTF-16.
        junk += QChar(static_cast<char16_t>(random.bounded(1, 0xD800)));
    }
    QString withNuls = sample;
    // QStringLiteral takes its length from the array, so the NUL stays inside the replacement
    // instead of ending it.
    withNuls.replace(QStringLiteral("CQ CQ"), QStringLiteral("CQ\u0000CQ"));
    const QString frame = NumberedFrame(1);
    const QString chatterLine = QStringLiteral("QSB deep fade, next frames noisy 0123456789 ");
    QString fiveMegabytes = sample;
    // A pass adds 4,401 characters, a newline and 100 copies of the 44-character chatter, so about
    // 1,100 long lines follow the sample.
    while (fiveMegabytes.size() < 5'000'000) {
        fiveMegabytes += QStringLiteral("\n") + chatterLine.repeated(100);
    }

    const PasteCase cases[] = {
        {"binary junk around the sample", junk + "\n" + sample + "\n" + junk, 30},
        {"NUL characters in chatter", withNuls, 30},
        {"a frame with a NUL in its undecoded end", frame.left(121) + QChar(0), 1},
        {"5 MB of text after the sample", fiveMegabytes, 30},
        {"10,000 lines of chatter before a frame", (chatterLine + "\n").repeated(10000) + frame, 1},
        {"101 frames", NumberedFrames(101), 100},
        {"1,000 frames", NumberedFrames(1000, QStringLiteral("\n")), 100},
        {"frames ended by a lone CR", NumberedFrames(3, QStringLiteral("\r")), 3},
        {"a frame with a tab", frame.left(60) + "\t" + frame.mid(60), 0},
        {"empty", QString(), 0},
    };
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.name);
        text3()->setPlainText(c.text);
        EXPECT_EQ(recordCount(), c.records);
        // The selector stays at 1, also when no frame makes its maximum 0.
        EXPECT_EQ(text4()->text(), QStringLiteral("#1 / %1").arg(c.records));
        if (c.records > 0) {
            EXPECT_EQ(window->chart().rowCount(), c.records);
            QTest::keyClick(hscroll1(), Qt::Key_End);
            // One arg call fills both places of %1, so 30 records must read "#30 / 30". Home then
            // takes the selector back to 1 before the next paste.
            EXPECT_EQ(text4()->text(), QStringLiteral("#%1 / %1").arg(c.records));
            QTest::keyClick(hscroll1(), Qt::Key_Home);
        }
    }
}

// Random user actions, seeded so that a failure can be replayed.
class MonkeyTest : public WindowUnderStress
{
  protected:
    // The base SetUp runs last, so whatever it starts already meets the changed search path. A
    // failed ASSERT returns before it, and GoogleTest then leaves out the test body.
    void SetUp() override
    {
        // A converter that does nothing, so that "S" never waits on anyone.
        ASSERT_TRUE(converterFolder.isValid());
        const QString converter = converterFolder.filePath(QStringLiteral("nconvert"));
        ASSERT_TRUE(test::WriteAll(converter, "#!/bin/sh\nexit 0\n"));
        QFile::setPermissions(converter, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The temporary folder stands first, so its nconvert is found before one of the same name
        // in the system folders.
        path = std::make_unique<test::SearchPathGuard>(converterFolder.path() + ":/usr/bin:/bin");
        WindowUnderStress::SetUp();
    }

    void act(QRandomGenerator &random)
    {
        // The limits below are cumulative, so the gap between two of them is the weight: typing
        // has 30 of 100, option clicks 85 - 65 = 20. Actions draw further numbers from the same
        // generator, so adding or moving a draw changes the sequence a seed stands for.
        const int roll = random.bounded(100);
        if (roll < 30) {
            text3()->moveCursor(QTextCursor::End);
            static const QString Keys = QStringLiteral("0123456789ABCDEFTRUVIKMN bj1s\t");
            QTest::keyClick(text3(), Keys.at(random.bounded(Keys.size())).toLatin1());
        } else if (roll < 36) {
            // Unlike typing, this leaves the cursor where earlier actions put it.
            QTest::keyClick(text3(), random.bounded(2) == 0 ? Qt::Key_Backspace : Qt::Key_Return);
        } else if (roll < 44) {
            const int first = random.bounded(sample.size());
            // Takes 1 to 11 lines; mid stops at the end of the sample, so a late start gives
            // fewer.
            const int count = random.bounded(1, 12);
            QApplication::clipboard()->setText(sample.mid(first, count).join(QStringLiteral("\n")));
            text3()->moveCursor(QTextCursor::End);
            QTest::keyClick(text3(), Qt::Key_V, Qt::ControlModifier);
        } else if (roll < 47) {
            // From 0 to 109 frames, so the text can become empty or hold more frames than the
            // store keeps.
            text3()->setPlainText(NumberedFrames(random.bounded(0, 110)));
        } else if (roll < 65) {
            static const Qt::Key Moves[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                            Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
            QTest::keyClick(hscroll1(), Moves[random.bounded(6)]);
        } else if (roll < 85) {
            QTest::mouseClick(option(random.bounded(ParameterCount)), Qt::LeftButton);
        } else if (roll < 88) {
            QTest::mouseDClick(text3()->viewport(), Qt::LeftButton);
        } else if (roll < 93) {
            window->writeTextfileAction()->trigger();
        } else if (roll < 97) {
            window->infoAction()->trigger();
            // The draw comes before the null test, so the generator advances equally whether or
            // not the window exists. Without a close, a later trigger can meet a window that is
            // still open.
            if (random.bounded(2) == 0 && window->aboutWindow() != nullptr) {
                window->aboutWindow()->close();
            }
        } else {
            window->screenshotButton()->click();
        }
        // Lets posted events take effect before the invariants are read.
        QCoreApplication::processEvents();
    }

    // An ASSERT here returns from this method alone, so the caller has to look at HasFatalFailure.
    // Until optionClicked is true the field colours are left unchecked.
    void checkInvariants(bool optionClicked)
    {
        const int count = recordCount();
        ASSERT_GE(count, 0);
        ASSERT_LE(count, TelemetryStore::Capacity);
        // A store without history must find the same number, which shows that records of earlier
        // texts do not linger in the window's own.
        TelemetryStore independent;
        independent.ParseTelemetryText(text3()->toPlainText().toStdString());
        ASSERT_EQ(independent.RecordCount(), count);

        const QString position = text4()->text();
        if (!position.isEmpty()) {
            static const QRegularExpression Pattern(QStringLiteral("^#(\\d+) / (\\d+)$"));
            const auto match = Pattern.match(position);
            ASSERT_TRUE(match.hasMatch()) << position.toStdString();
            const int value = match.captured(1).toInt();
            ASSERT_EQ(match.captured(2).toInt(), count) << position.toStdString();
            if (count > 0) {
                ASSERT_GE(value, 1);
                ASSERT_LE(value, count);
                ASSERT_EQ(hscroll1()->value(), value);
            } else {
                // The pattern admits no sign, so without records the position can be 0 or 1.
                ASSERT_LE(value, 1);
            }
        }
        if (optionClicked) {
            int yellow = 0;
            for (int i = 0; i < ParameterCount; ++i) {
                const QColor colour = text2(i)->palette().color(QPalette::Base);
                yellow += colour == Yellow ? 1 : 0;
                ASSERT_TRUE(colour == Yellow || colour == White) << i;
            }
            ASSERT_EQ(yellow, 1);
        }
        const QString status = window->statusLine()->text();
        ASSERT_FALSE(status.contains(QStringLiteral("could not"))) << status.toStdString();
    }

    // Members are destroyed in reverse order, so the search path guard goes before the folder it
    // names.
    QTemporaryDir converterFolder;
    std::unique_ptr<test::SearchPathGuard> path;
    const QStringList sample = SampleLines();
};

TEST_F(MonkeyTest, ThousandsOfRandomActionsKeepTheInvariants)
{
    // The conversion gives 0 for an unset or non-numeric variable, so these, like zero and
    // negative values, fall back to 3000.
    const int actions = qEnvironmentVariableIntValue("ORVANTA_MONKEY_ACTIONS") > 0
                            ? qEnvironmentVariableIntValue("ORVANTA_MONKEY_ACTIONS")
                            : 3000;
    const quint32 seed = 20151004;
    QRandomGenerator random(seed);
    // Latches: once the title of Frame3 has differed from "Chart", the colour check stays on for
    // the rest of the run.
    bool optionClicked = false;
    for (int step = 0; step < actions; ++step) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " step " << step);
        act(random);
        // Any selection, by the user or by a refresh after a parse.
        optionClicked =
            optionClicked || window->findChild<QWidget *>("Frame3")->property("title").toString() !=
                                 QStringLiteral("Chart");
        checkInvariants(optionClicked);
        // Without this return the loop would go on after a broken invariant and report it again
        // step after step.
        if (HasFatalFailure()) {
            return;
        }
    }
}

} // namespace
} // namespace orvanta
