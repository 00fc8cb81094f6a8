// "File > Open…" and dropped files: text logs of every usual encoding and
// recordings decoded with a progress dialog, through the real widgets.

#include "frame_builder.h"
#include "output/opened_file.h"
#include "tests/support/keyed_audio.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>
#include <functional>
#include <sys/stat.h>
#include <vector>

namespace orvanta {
namespace {

using test::NumberedFrames;

// Generous: a failing wait is a failure, never a figure.
constexpr int WaitMs = 240000;

// Adds a folder for test files and the ways to fill it, drop a file and await the outcome. Opening
// goes on after the call or drop returns, so the text in Label2 serves as the sign that it has
// ended; the paste box is checked after that.
class OpenFileTest : public test::WindowFixture
{
  protected:
    QLabel *label2() const { return find<QLabel>(QStringLiteral("Label2")); }

    // The file is closed when it goes out of scope, so its bytes are on disk before the path is
    // handed back. EXPECT is used because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Keys the text as a tone and stores it as a mono 16-bit WAV file. The same rate goes into the
    // tone and the file; if they differed, pitch and keying speed would change on reading.
    QString writeRecording(const QString &name, const std::string &text, double rateHz) const
    {
        test::KeyedTone tone;
        tone.rateHz = rateHz;
        const QString path = files.filePath(name);
        EXPECT_TRUE(test::WriteAudio(path.toStdString(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, rateHz,
                                     1, test::KeyText(text, tone)));
        return path;
    }

    // Drags the file over the paste box and drops it there, as a file
    // manager does; the box refuses drops itself, the window takes them.
    bool dropFile(const QString &path) const
    {
        // A file manager hands over dropped files as local file URLs, not as text.
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        return drop(mime);
    }

    // Returns whether the drop was taken. As in a real drag, a refused enter event ends the matter
    // and no drop event follows.
    bool drop(const QMimeData &mime) const
    {
        QWidget *target = text3()->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }

    bool waitForStatus(const QString &expected) const
    {
        // Runs the event loop until the text matches exactly. Any other final status therefore
        // uses up the whole wait before it fails, which is why callers print the label's text.
        return QTest::qWaitFor([&] { return label2()->text() == expected; }, WaitMs);
    }

    QTemporaryDir files;
};

TEST_F(OpenFileTest, OpenStandsAboveListenAndExitWithCtrlOAndOpensTheChosenLog)
{
    auto *file = find<QMenu>(QStringLiteral("MnuFile"));
    auto *open = find<QAction>(QStringLiteral("MnuFileOpen"));
    // The exact number matters: a further entry in the File menu has to be added here too.
    ASSERT_EQ(file->actions().size(), 3);
    EXPECT_EQ(file->actions().at(0), open);
    EXPECT_EQ(file->actions().at(1), find<QAction>(QStringLiteral("MnuFileListen")));
    EXPECT_EQ(file->actions().at(2), find<QAction>(QStringLiteral("MnuFileExit")));
    EXPECT_EQ(open->text(), QStringLiteral("Open\u2026"));
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));

    window->activateWindow();
    // Shortcuts act in the active window, so the key press has to wait for activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    // The dialog can be found right after the key press, so opening it does not block the caller.
    // It is looked up by object name among the window's children.
    auto *dialog = window->findChild<QFileDialog *>(QStringLiteral("OpenDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Attached before the file is chosen, so a text set in several steps would show as more than
    // one change.
    QSignalSpy changes(text3(), &QPlainTextEdit::textChanged);
    dialog->selectFile(QStringLiteral(ORVANTA_SAMPLES_DIR "/beacons.txt"));
    QTest::keyClick(dialog, Qt::Key_Return);

    // Two lines of the sample log begin like a frame but are none.
    ASSERT_TRUE(waitForStatus(QStringLiteral("beacons.txt: 30 frames, 2 lines not a frame")))
        << label2()->text().toStdString();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(text4()->text(), "#1 / 30");
    // The whole log goes into the box, including the lines before its first frame.
    EXPECT_TRUE(text3()->toPlainText().startsWith("CQ CQ DE DL1XYZ"));
}

// One log as bytes on disk, with the paste box text and status line it must lead to. The name is
// also the file name, which the status begins with.
struct LogCase
{
    const char *name;
    QByteArray bytes;
    QString text;
    const char *status;
};

TEST_F(OpenFileTest, DroppedLogsOfEveryEncodingReplaceThePasteBoxAsOneChange)
{
    // These bytes have CR LF line ends, while toPlainText() gives a line feed for each line, hence
    // the "\n" in the expected texts below.
    const QByteArray frames = NumberedFrames(3).toLatin1();
    // The byte order mark of little-endian UTF-16. The loop then writes each character low byte
    // first: the digit 7, U+0037, becomes 37 00.
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : NumberedFrames(2) + QStringLiteral("\r\n73 \u00B0")) {
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
        utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    QByteArray many;
    // 12 times 10 frames make 120, more than the store's 100. The status reports both numbers, and
    // the box still receives all the lines.
    for (int i = 0; i < 12; ++i) {
        many += NumberedFrames(10).toLatin1() + "\r\n";
    }
    // FC and DF are not valid UTF-8 here, so that log has to be read as Latin-1. Its literals are
    // split before the "e" because a hex escape would take that letter as another digit. The
    // greeting line goes unmentioned in the status, while in long.txt a frame with one digit too
    // many is counted as a line not a frame.
    const std::vector<LogCase> cases = {
        {"plain.txt", frames, NumberedFrames(3, "\n"), "plain.txt: 3 frames"},
        {"bom.txt", "\xEF\xBB\xBF" + frames, NumberedFrames(3, "\n"), "bom.txt: 3 frames"},
        {"utf16.txt", utf16, NumberedFrames(2, "\n") + "\n73 \u00B0", "utf16.txt: 2 frames"},
        {"latin1.log",
         "Gr\xFC\xDF"
         "e\n" +
             NumberedFrames(1).toLatin1(),
         "Gr\u00FC\u00DF"
         "e\n" +
             NumberedFrames(1),
         "latin1.log: 1 frame"},
        {"many.txt", many, QString::fromLatin1(many).replace("\r\n", "\n"),
         "many.txt: 100 of 120 frames held"},
        {"empty.txt", "", "", "empty.txt: 0 frames"},
        {"long.txt", frames + "\n" + NumberedFrames(1).toLatin1() + "0\n",
         NumberedFrames(3, "\n") + "\n" + NumberedFrames(1) + "0\n",
         "long.txt: 3 frames, 1 line not a frame"},
    };
    text3()->setPlainText(QStringLiteral("what was there"));
    for (const LogCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new spy for each file, so each count starts at zero. Even the empty file makes one
        // change, since it replaces the text of the file before it.
        QSignalSpy changes(text3(), &QPlainTextEdit::textChanged);
        EXPECT_TRUE(dropFile(writeFile(c.name, c.bytes)));
        ASSERT_TRUE(waitForStatus(c.status)) << label2()->text().toStdString();
        EXPECT_EQ(text3()->toPlainText(), c.text);
        EXPECT_EQ(changes.count(), 1);
    }
    // The boxes show the last case, long.txt, with its three frames.
    EXPECT_EQ(text4()->text(), "#1 / 3");
    // One change, so one undo brings the text before back.
    text3()->undo();
    // The first undo takes back long.txt and leaves the text of empty.txt, which is nothing; the
    // second brings back many.txt.
    EXPECT_EQ(text3()->toPlainText(), "");
    text3()->undo();
    EXPECT_EQ(text3()->toPlainText(), QString::fromLatin1(many).replace("\r\n", "\n"));
    // Undo is a text change as well and is parsed again: of the 120 frames back in the box the
    // store holds 100.
    EXPECT_EQ(window->state().telemetry.RecordCount(), 100);
}

TEST_F(OpenFileTest, DroppedRecordingIsDecodedBehindAProgressDialog)
{
    // A whole beacon frame of the sample log keyed at 22 WPM: 80 s of audio.
    const std::string frame(test::SampleFrame);
    const QString path = writeRecording("pass.wav", frame, 8000.0);
    text3()->setPlainText(QStringLiteral("before"));
    QSignalSpy changes(text3(), &QPlainTextEdit::textChanged);
    ASSERT_TRUE(dropFile(path));
    // The dialog is there as soon as the drop returns, while the decoding is still to come.
    auto *progress = window->findChild<QProgressDialog *>(QStringLiteral("OpenProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->labelText().contains("pass.wav"));

    ASSERT_TRUE(waitForStatus(QStringLiteral("pass.wav: 1 frame")))
        << label2()->text().toStdString() << "\n"
        << text3()->toPlainText().toStdString();
    // The decoded frame ends with a line feed of its own, which the keyed text did not have.
    EXPECT_EQ(text3()->toPlainText(), QString::fromStdString(frame + "\n"));
    // The decoded text arrives as one change at the end, not piece by piece, so a single undo can
    // take it back.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(text4()->text(), "#1 / 1");
    EXPECT_EQ(text1()->text(), QString::fromStdString(frame));
    // The dialog may outlast the status text for a moment, so its removal is awaited rather than
    // checked at once.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return window->findChild<QProgressDialog *>() == nullptr; }, WaitMs));
}

TEST_F(OpenFileTest, CancelLeavesThePasteBoxAsItWas)
{
    // At 48000 Hz the same text takes six times as many samples as at 8000 Hz.
    const QString path = writeRecording("long.wav", "TEST TEST TEST TEST", 48000.0);
    text3()->setPlainText(NumberedFrames(2));
    // Returns before the decoding is done, which leaves the test time to press Cancel.
    window->OpenFile(path);
    auto *progress = window->findChild<QProgressDialog *>(QStringLiteral("OpenProgress"));
    ASSERT_NE(progress, nullptr);
    auto *cancel = progress->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);

    ASSERT_TRUE(waitForStatus(QStringLiteral("long.wav: decoding cancelled")))
        << label2()->text().toStdString();
    EXPECT_EQ(text3()->toPlainText(), NumberedFrames(2, "\n"));
    EXPECT_EQ(text4()->text(), "#1 / 2");

    // The window opens the next file as usual.
    EXPECT_TRUE(dropFile(writeFile("next.txt", NumberedFrames(1).toLatin1())));
    EXPECT_TRUE(waitForStatus(QStringLiteral("next.txt: 1 frame")));
}

TEST_F(OpenFileTest, ALongLogIsReadBehindTheSameDialogAndCancelled)
{
    // Megabytes: read in blocks, so the cancel is seen at the next one.
    QByteArray big;
    const QByteArray chatter = QByteArray(100, 'x') + "\n";
    // Each line has 101 bytes, so the loop stops after 83056 lines, at 8388656 bytes, just past 8
    // MiB.
    while (big.size() < 8 * 1024 * 1024) {
        big += chatter;
    }
    const QString path = writeFile("big.txt", big);
    text3()->setPlainText(NumberedFrames(2));
    window->OpenFile(path);
    auto *progress = window->findChild<QProgressDialog *>(QStringLiteral("OpenProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->labelText().contains("big.txt"));
    // Before the reading can report back: the events are not run yet. The
    // dialog is not shown yet either, but its button already cancels.
    auto *cancel = progress->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    // click() works on a button that is not on screen yet, where a simulated mouse press needs a
    // visible one.
    cancel->click();
    ASSERT_TRUE(waitForStatus(QStringLiteral("big.txt: decoding cancelled")))
        << label2()->text().toStdString();
    EXPECT_EQ(text3()->toPlainText(), NumberedFrames(2, "\n"));

    // The same file again, this time to its end: the earlier cancel must not carry over to a new
    // reading.
    window->OpenFile(path);
    ASSERT_TRUE(waitForStatus(QStringLiteral("big.txt: 0 frames")))
        << label2()->text().toStdString();
    // The text after the last line feed is an empty block of its own, hence one more block than
    // line feeds: 83057 for 83056 lines.
    EXPECT_EQ(text3()->document()->blockCount(), big.count('\n') + 1);
}

// Resident memory of this process, in bytes, or -1 where /proc does not tell.
qint64 ResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            // For "VmRSS:  5120 kB", mid(6) drops the label, trimming and splitting leave "5120",
            // and times 1024 gives 5242880 bytes.
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
        }
    }
    return -1;
}

// One path to be refused and the exact status it must give. The name describes the case in a
// failure message; the status uses the file's own name instead.
struct RefusedCase
{
    const char *name;
    QString path;
    QString status;
};

TEST_F(OpenFileTest, WhatIsNeitherALogNorARecordingIsRefusedAtOnce)
{
    const QString fifo = files.filePath("pipe");
    // Opening a pipe for reading normally blocks until someone opens it for writing, so the kind
    // of file has to be found out before it is opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The length is given because the last byte is zero and would otherwise end the string. The
    // literal is split because the "E" would be read as part of the hex escape.
    QByteArray program("\x7F"
                       "ELF\x02\x01\x01\0",
                       8);
    // 8 and 4088 bytes make 4096, and then a valid frame follows. The file is refused all the
    // same, in spite of that frame and of its .wav ending.
    program += QByteArray(4088, '\0') + NumberedFrames(1).toLatin1();
    const QString device = QStringLiteral("not a regular file (a device or a pipe)");
    const std::vector<RefusedCase> cases{
        {"a pipe that no one writes", fifo, "pipe: could not be read: " + device},
        {"a device without end", "/dev/zero", "zero: could not be read: " + device},
        {"random bytes without end", "/dev/urandom", "urandom: could not be read: " + device},
        {"a folder", files.path(),
         QFileInfo(files.path()).fileName() + ": could not be read: a folder, not a file"},
        {"a program named like a recording", writeFile("elf.wav", program),
         "elf.wav: could not be read: neither a recording nor text"},
    };
    text3()->setPlainText(NumberedFrames(2));
    // Taken after the test data is built, so the difference below comes from opening the files.
    const qint64 before = ResidentBytes();
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        window->OpenFile(c.path);
        // A deadline far beyond a refusal, far below a reading without end.
        EXPECT_TRUE(QTest::qWaitFor([&] { return label2()->text() == c.status; }, 5000))
            << label2()->text().toStdString();
        // A refusal must also end the opening, or the next case would find the window still busy.
        EXPECT_FALSE(window->isOpening());
        EXPECT_EQ(text3()->toPlainText(), NumberedFrames(2, "\n"));
    }
    // Left out where the memory figure is not available and ResidentBytes() gave -1.
    if (before > 0) {
        EXPECT_LT(ResidentBytes() - before, MaximumLogBytes / 4) << "nothing was read whole";
    }
}

TEST_F(OpenFileTest, OfSeveralDroppedFilesTheFirstIsOpenedAndTheOthersNamed)
{
    QMimeData mime;
    // The third file is never created: files after the first are named in the status without a
    // look at whether they exist.
    mime.setUrls({QUrl::fromLocalFile(writeFile("a.txt", NumberedFrames(1).toLatin1())),
                  QUrl::fromLocalFile(writeFile("b.txt", NumberedFrames(2).toLatin1())),
                  QUrl::fromLocalFile(files.filePath("c.wav"))});
    EXPECT_TRUE(drop(mime));
    ASSERT_TRUE(waitForStatus(QStringLiteral("a.txt: 1 frame; not opened: b.txt, c.wav")))
        << label2()->text().toStdString();
    EXPECT_EQ(text3()->toPlainText(), NumberedFrames(1));
}

TEST_F(OpenFileTest, FilesThatCannotBeReadAreNamedInTheStatusLine)
{
    const QString recording = writeRecording("cut.wav", "TEST", 8000.0);
    QFile cut(recording);
    // The header still states the full length, so the file promises twice the audio it has.
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    text3()->setPlainText(NumberedFrames(1));

    // The drop is accepted because the URL names a local file. That the file is missing comes out
    // on opening and is told in the status line.
    EXPECT_TRUE(dropFile(files.filePath("missing.txt")));
    EXPECT_TRUE(
        waitForStatus(QStringLiteral("missing.txt: could not be read: No such file or directory")))
        << label2()->text().toStdString();
    // Sixteen bytes: the start of a WAV header that breaks off before the format is given. The
    // length is explicit because of the zero bytes within.
    EXPECT_TRUE(dropFile(writeFile("header.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16))));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return label2()->text().startsWith("header.wav: could not be read: "); }, WaitMs))
        << label2()->text().toStdString();

    // Neither failure above has touched the paste box.
    EXPECT_EQ(text3()->toPlainText(), NumberedFrames(1));

    // What was decoded before the cut is no frame, but it is what the
    // recording gave; Ctrl+Z brings the text before back.
    EXPECT_TRUE(dropFile(recording));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return label2()->text().startsWith("cut.wav: 0 frames; cut short after "); },
        WaitMs))
        << label2()->text().toStdString();
    text3()->undo();
    EXPECT_EQ(text3()->toPlainText(), NumberedFrames(1));
}

TEST_F(OpenFileTest, ARecordingCutShortGivesTheFramesDecodedBeforeTheCut)
{
    // Two frames, each ended by silence, then a third cut a second into it.
    const std::string frame(test::SampleFrame);
    const test::KeyedTone tone;
    std::vector<float> samples = test::KeyText(frame, tone);
    const std::vector<float> second = test::KeyText(frame, tone);
    samples.insert(samples.end(), second.begin(), second.end());
    // The length of two frames plus one second of samples, so the cut falls inside the third.
    const std::size_t cut = samples.size() + static_cast<std::size_t>(tone.rateHz);
    const std::vector<float> third = test::KeyText(frame, tone);
    samples.insert(samples.end(), third.begin(), third.end());
    const QString path = files.filePath("cut.wav");
    ASSERT_TRUE(test::WriteAudio(path.toStdString(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, tone.rateHz,
                                 1, samples));
    QFile file(path);
    constexpr qint64 WavHeaderBytes = 44;
    constexpr qint64 SampleBytes = 2;
    // Mono 16-bit audio takes two bytes a sample after the header; a cut after 1000 samples would
    // leave 44 + 2000 = 2044 bytes. The header itself keeps the length of all three frames.
    ASSERT_TRUE(file.resize(WavHeaderBytes + static_cast<qint64>(cut) * SampleBytes));
    text3()->setPlainText(QStringLiteral("before"));

    window->OpenFile(path);
    // Seconds of audio up to the cut with one decimal, as the status line writes them.
    const QString seconds = QString::number(static_cast<double>(cut) / tone.rateHz, 'f', 1);
    const QString status = "cut.wav: 2 frames; cut short after " + seconds + " s";
    ASSERT_TRUE(QTest::qWaitFor([&] { return label2()->text().startsWith(status); }, WaitMs))
        << label2()->text().toStdString();
    // The second of audio from the third frame adds no line: the text is the two whole frames,
    // each with its line feed.
    EXPECT_EQ(text3()->toPlainText(), QString::fromStdString(frame + "\n" + frame + "\n"));
    EXPECT_EQ(text4()->text(), "#1 / 2");
}

TEST_F(OpenFileTest, DroppedTextOnTheWindowIsStillRefused)
{
    QMimeData mime;
    mime.setText(NumberedFrames(1));
    // The window refuses the enter event, so drop() returns before any drop event is sent.
    EXPECT_FALSE(drop(mime));
    // The data now carries the text and a web address. Neither is a local file, so the drag is
    // still refused.
    mime.setUrls({QUrl(QStringLiteral("https://example.org/pass.ogg"))});
    EXPECT_FALSE(drop(mime));
    EXPECT_TRUE(text3()->toPlainText().isEmpty());
    // A refused drag leaves no message: the status line speaks of files that were taken for
    // opening.
    EXPECT_TRUE(label2()->text().isEmpty());
}

} // namespace
} // namespace orvanta
