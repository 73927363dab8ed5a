// The player window with the outside player chosen on a machine without a session bus (a plain
// ssh login, a container): CTest gives this program a bus address that leads nowhere.
#include "PlayerWindowFixture.h"

#include "MpvHome.h"

#include <QDBusConnection>

namespace {

class PlayerWindowNoBusTest : public PlayerWindowOutsideTest {
protected:
    void SetUp() override {
        ASSERT_EQ(MpvHome::missing(), QString());
        ASSERT_FALSE(QDBusConnection::sessionBus().isConnected()) << "a session bus is there";
        PlayerWindowOutsideTest::SetUp();
        ASSERT_TRUE(home.install());
        search(music());
        ASSERT_EQ(main->listView()->model()->lineCount(), 1);
        chooseOutside(MpvHome::program());
        programFolder->boxes.clear();
    }

    // The boxes shown once the queued reports have run.
    int boxesShown() const {
        QCoreApplication::processEvents();
        return programFolder->boxes.count();
    }

    MpvHome home;
};

} // namespace

TEST_F(PlayerWindowNoBusTest, SaysWhyOnceAndLeavesNoPlayerRunning) {
    doubleClickLine(0);
    EXPECT_TRUE(home.processes().isEmpty()) << "a player no one could drive or close";
    ASSERT_EQ(boxesShown(), 1);
    const ScriptedAnswerer::Shown box = programFolder->boxes.shown().front();
    EXPECT_EQ(box.text,
              QStringLiteral("Vonkajší prehrávač sa nedá použiť.\r\rProgram ho ovláda cez "
                             "zbernicu relácie pracovného prostredia (D-Bus), ktorá tu nie je "
                             "dostupná, napríklad po prihlásení cez ssh alebo v kontajneri. "
                             "Spustite program v pracovnom prostredí alebo v nastaveniach zvoľte "
                             "interný prehrávač."));
    EXPECT_EQ(box.caption, QStringLiteral("Prehrávač"));
    EXPECT_EQ(box.flags, platform::MB_OK | platform::MB_ICONERROR);
    tick();
    EXPECT_EQ(pictures(), "0/2/5 5");

    // Play and another double click fail alike: no more boxes.
    click("PlayX");
    doubleClickLine(0);
    EXPECT_EQ(boxesShown(), 1);
    EXPECT_TRUE(home.processes().isEmpty());

    // A play after the window was closed says it again.
    player->close();
    doubleClickLine(0);
    EXPECT_EQ(boxesShown(), 2);

    main->close();
    EXPECT_TRUE(home.processes().isEmpty());
}
