// The about box, driven as a user drives it: its keys, its OK button and its links.
#include "CloseActions.h"
#include "about/BevelPanel.h"
#include "about/LinkLabel.h"
#include "about/TAboutF.h"

#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Shows the box as the main window does and runs act on it once it is up. Returns the box that
// was shown (null once freed); a box that act does not close is closed after a while and the
// showing fails.
QPointer<TAboutF> showAndAct(const std::function<void(TAboutF&)>& act) {
    QPointer<TAboutF> shown;
    bool leftOpen = false;
    QTimer::singleShot(0, [&] {
        shown = AboutF;
        ASSERT_NE(AboutF, nullptr);
        EXPECT_TRUE(AboutF->isVisible());
        EXPECT_TRUE(AboutF->isModal());
        act(*AboutF);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (AboutF) {
            leftOpen = true;
            AboutF->close();
        }
    });
    guard.start(5000);
    ShowAboutBox();
    EXPECT_FALSE(leftOpen) << "the box stayed open";
    return shown;
}

} // namespace

TEST(AboutBox, LooksAsDesigned) {
    TAboutF box;
    EXPECT_EQ(box.size(), QSize(405, 237));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(box.windowTitle(), "O programe Melvora");
    EXPECT_EQ(box.parent(), nullptr);
    EXPECT_EQ(box.geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    // The silver panel fills the box.
    EXPECT_EQ(box.Panel1->geometry(), box.rect());
    EXPECT_EQ(box.Panel1->colour(), QColor(192, 192, 192));
    const QImage image = box.grab().toImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));     // raised outer ring
    EXPECT_EQ(image.pixel(404, 236), qRgb(128, 128, 128)); // its shadow
    EXPECT_EQ(image.pixel(1, 1), qRgb(128, 128, 128));     // lowered inner ring
    EXPECT_EQ(image.pixel(403, 235), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 120), qRgb(192, 192, 192));
    EXPECT_FALSE(box.Image1->pixmap().isNull());

    for (LinkLabel* link : {box.Label2, box.Label3, box.Label13, box.Label14}) {
        EXPECT_TRUE(link->font().bold()) << link->objectName().toStdString();
        EXPECT_TRUE(link->font().underline()) << link->objectName().toStdString();
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(box.SpeedButton1->text(), "OK");
}

TEST(AboutBox, EscEnterAndOkCloseItAndTheNextShowingBuildsItAnew) {
    std::vector<QPointer<TAboutF>> shown;
    for (const auto& c : abouttest::closeActions()) {
        shown.push_back(showAndAct(c.act));
        // Freed as soon as it is closed.
        EXPECT_TRUE(shown.back().isNull()) << c.name;
        EXPECT_EQ(AboutF, nullptr) << c.name;
    }

    // Other keys leave it open.
    bool stillOpen = false;
    showAndAct([&](TAboutF& box) {
        QTest::keyClick(&box, Qt::Key_Space);
        QTest::keyClick(&box, Qt::Key_A);
        stillOpen = box.isVisible();
        box.close();
    });
    EXPECT_TRUE(stillOpen);
}

TEST(AboutBox, EachLinkAsksTheDesktopToOpenItsTarget) {
    std::vector<QUrl> opened;
    TAboutF::setUrlOpener([&](const QUrl& url) { opened.push_back(url); });
    TAboutF box;
    box.show();
    const struct {
        LinkLabel* label;
        QUrl target;
    } cases[] = {
        {box.Label2, QUrl("https://melvora.example/")},
        {box.Label3, QUrl("mailto:info@melvora.example")},
        {box.Label13, QUrl("mailto:program@melvora.example")},
        {box.Label14, QUrl("mailto:grafika@melvora.example")},
    };
    for (const auto& c : cases) {
        opened.clear();
        QTest::mouseClick(c.label, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1u) << c.label->objectName().toStdString();
        EXPECT_EQ(opened[0], c.target);
        // A right click, or a press let go outside the label, opens nothing.
        opened.clear();
        QTest::mouseClick(c.label, Qt::RightButton);
        QTest::mousePress(c.label, Qt::LeftButton);
        QTest::mouseRelease(c.label, Qt::LeftButton, {}, QPoint(-5, -5));
        EXPECT_TRUE(opened.empty()) << c.label->objectName().toStdString();
    }
    EXPECT_TRUE(box.isVisible());
    TAboutF::setUrlOpener({});
}
