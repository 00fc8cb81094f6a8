// Listening live through a real PulseAudio server of the tests' own: a pipe
// source listed as a sound input, a seeded pass written into its FIFO, and the
// frames reaching the paste box through File > Listen and the receiver
// window's own widgets; orvanta --listen SOURCE; the box's limit of 100.

#include "audio/sound_input.h"
#include "cli/beacon_format.h"
#include "receiver_window.h"
#include "sim/beacon_text.h"
#include "sim/channel.h"
#include "tests/support/pulse_server.h"
#include "waterfall_view.h"
#include "window_fixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <atomic>
#include <memory>
#include <thread>

namespace orvanta {
namespace {

// Generous: a failing wait is a failure, never a figure.
constexpr int WaitMs = 240000;
constexpr int RateHz = 8000;
constexpr double TailSeconds = 5.0; // of silence after the pass: the tracker lets the tone go

test::PulseServer *Server = nullptr;

class PulseEnvironment : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        m_server = std::make_unique<test::PulseServer>();
        ASSERT_EQ(m_server->error(), "") << "live listening is tested through a real sound server";
        Server = m_server.get();
    }
    void TearDown() override
    {
        Server = nullptr;
        m_server.reset();
    }

  private:
    std::unique_ptr<test::PulseServer> m_server;
};

// Registered before main runs, so that the window tests' main serves these too.
[[maybe_unused]] ::testing::Environment *const Pulse =
    ::testing::AddGlobalTestEnvironment(new PulseEnvironment);

std::string WithoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' ')).toStdString();
}

class ListenTest : public test::WindowFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(Server, nullptr);
        test::WindowFixture::SetUp();
        static int sources = 0;
        source = "orvanta_test_" + std::to_string(++sources);
        fifo = Server->addPipeSource(source, RateHz);
        ASSERT_FALSE(fifo.empty()) << "the pipe source did not load";
        // Qt learns of new sources from the server's events, a moment later.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return orvanta::audio::FindSoundInput(QString::fromStdString(source)).has_value();
            },
            WaitMs))
            << "the pipe source never reached the list of sound inputs";
    }

    void TearDown() override
    {
        if (writer.joinable()) {
            writer.join();
        }
        window.reset(); // stops listening before the source goes
        (void)Server->removeSource(source);
    }

    // Two seeded frames keyed into the FIFO on a thread of their own: the
    // FIFO blocks while full, and the window must go on meanwhile.
    void feedPass()
    {
        frames = sim::MakeBeaconFrames(2, 13);
        sim::ChannelSettings channel;
        channel.sampleRateHz = RateHz;
        channel.snrDb = 15.0;
        channel.seed = 4;
        std::vector<float> samples = sim::MakePass(frames, channel);
        samples.resize(samples.size() + static_cast<std::size_t>(TailSeconds * RateHz), 0.0F);
        writer = std::thread(
            [this, samples = std::move(samples)] { written = test::WriteToFifo(fifo, samples); });
    }

    template <typename T> T *inReceiver(const char *name) const
    {
        EXPECT_NE(window->receiverWindow(), nullptr);
        auto *widget = window->receiverWindow()->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::string source;
    std::string fifo;
    std::vector<std::string> frames;
    std::thread writer;
    std::atomic<bool> written = false;
};

TEST_F(ListenTest, FramesHeardThroughTheReceiverWindowReachThePasteBox)
{
    // File > Listen…, right below Open…
    auto *file = find<QMenu>(QStringLiteral("MnuFile"));
    ASSERT_NE(file, nullptr);
    const QList<QAction *> actions = file->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("MnuFileOpen"));
    EXPECT_EQ(actions[1]->objectName(), QStringLiteral("MnuFileListen"));
    actions[1]->trigger();
    ReceiverWindow *receiver = window->receiverWindow();
    ASSERT_NE(receiver, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(receiver));
    EXPECT_TRUE(receiver->isWindow());

    auto *inputs = inReceiver<QComboBox>("InputChoice");
    const int index = inputs->findData(QString::fromStdString(source));
    ASSERT_GE(index, 0) << "the pipe source is listed";
    inputs->setCurrentIndex(index);
    QTest::mouseClick(inReceiver<QPushButton>("StartButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([receiver] { return receiver->isListening(); }, WaitMs));
    EXPECT_TRUE(inReceiver<QPushButton>("StopButton")->isEnabled());
    feedPass();

    // Fed faster than real time, the provisional readings may all come too
    // late to be shown: the live session's tests see them in a fixed order.
    const auto heard = [this] {
        return window->state().telemetry.RecordCount() == 2;
    };
    ASSERT_TRUE(QTest::qWaitFor(heard, WaitMs))
        << inReceiver<QLabel>("ReceiverStatus")->text().toStdString();
    const QStringList lines = text3()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(WithoutBlanks(lines[0]), frames[0]);
    EXPECT_EQ(WithoutBlanks(lines[1]), frames[1]);
    // The newest record is shown, and charted with the rest.
    EXPECT_EQ(WithoutBlanks(text1()->text()), frames[1]);
    EXPECT_EQ(text4()->text(), QStringLiteral("#2 / 2"));

    // Each line listed with its UTC time, the waterfall filled, a level shown.
    auto *listed = inReceiver<QListWidget>("DecodedLines");
    ASSERT_GE(listed->count(), 2); // and whatever else the noise was read as
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\dZ  BJ1S"))
                    .match(listed->item(0)->text())
                    .hasMatch())
        << listed->item(0)->text().toStdString();
    EXPECT_GT(inReceiver<WaterfallView>("Waterfall")->rowCount(), 0);
    EXPECT_GT(inReceiver<QProgressBar>("InputLevel")->value(), -60);

    QTest::mouseClick(inReceiver<QPushButton>("StopButton"), Qt::LeftButton);
    EXPECT_FALSE(receiver->isListening());
    EXPECT_TRUE(inReceiver<QPushButton>("StartButton")->isEnabled());
    writer.join();
    EXPECT_TRUE(written);
}

TEST_F(ListenTest, ListenOptionStartsAtOnceOrSaysTheSourceIsUnknown)
{
    window->Listen(QStringLiteral("no_such_source"));
    ASSERT_NE(window->receiverWindow(), nullptr);
    EXPECT_TRUE(window->receiverWindow()->isVisible());
    EXPECT_FALSE(window->receiverWindow()->isListening());
    EXPECT_EQ(find<QLabel>(QStringLiteral("Label2"))->text(),
              QStringLiteral("No sound input named no_such_source"));
    EXPECT_TRUE(inReceiver<QPushButton>("StartButton")->isEnabled());

    window->Listen(QString::fromStdString(source));
    ReceiverWindow *receiver = window->receiverWindow();
    EXPECT_TRUE(receiver->isListening());
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            return inReceiver<QLabel>("ReceiverStatus")
                ->text()
                .startsWith(QStringLiteral("Listening to"));
        },
        WaitMs));
    feedPass();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return window->state().telemetry.RecordCount() == 2; }, WaitMs));
}

TEST_F(ListenTest, AnInputThatGoesAwayIsToldInTheStatusLine)
{
    window->Listen(QString::fromStdString(source));
    auto *status = inReceiver<QLabel>("ReceiverStatus");
    ASSERT_TRUE(QTest::qWaitFor(
        [status] { return status->text().startsWith(QStringLiteral("Listening to")); }, WaitMs));
    ASSERT_TRUE(Server->removeSource(source));
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !window->receiverWindow()->isListening(); }, WaitMs))
        << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QStringLiteral("no sound has come")))
        << status->text().toStdString();
}

TEST_F(ListenTest, TheBoxKeepsTheNewestHundredFrames)
{
    text3()->setPlainText(QStringLiteral("chatter"));
    const std::vector<std::string> heard = sim::MakeBeaconFrames(105, 3);
    for (const std::string &frame : heard) {
        window->AppendFrameLine(QString::fromStdString(frame));
    }
    const QStringList lines = text3()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines[0], QStringLiteral("chatter"));
    EXPECT_EQ(lines[1].toStdString(), heard[5]);
    EXPECT_EQ(lines[100].toStdString(), heard[104]);
    EXPECT_EQ(text4()->text(), QStringLiteral("#100 / 100"));
    EXPECT_EQ(text1()->text().toStdString(), heard[104]);
}

} // namespace
} // namespace orvanta
