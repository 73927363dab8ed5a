// The about box, driven as a user drives it: its keys, its OK button and its links.
#include "CloseActions.h"
#include "about/BevelPanel.h"
#include "about/LinkLabel.h"
#include "about/TAboutF.h"
#include "look/Contrast.h"
#include "testsupport/DesktopLook.h"
#include "testsupport/WindowParts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// The about box while one exists.
TAboutF* aboutBox() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<TAboutF*>(window))
            return box;
    }
    return nullptr;
}

// Shows the box as the main window does and runs act on it once it is up. Returns the box that
// was shown (null once freed); a box that act does not close is closed after a while and the
// showing fails.
QPointer<TAboutF> showAndAct(const std::function<void(TAboutF&)>& act) {
    QPointer<TAboutF> shown;
    bool leftOpen = false;
    QTimer::singleShot(0, [&] {
        shown = aboutBox();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(shown->isModal());
        act(*shown);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (TAboutF* box = aboutBox()) {
            leftOpen = true;
            box->close();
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
    const BevelPanel* panel = parts::find<BevelPanel>(&box, "Panel1");
    EXPECT_EQ(panel->geometry(), box.rect());
    EXPECT_EQ(panel->colour(), QColor(192, 192, 192));
    const QImage image = box.grab().toImage();
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));     // raised outer ring
    EXPECT_EQ(image.pixel(404, 236), qRgb(128, 128, 128)); // its shadow
    EXPECT_EQ(image.pixel(1, 1), qRgb(128, 128, 128));     // lowered inner ring
    EXPECT_EQ(image.pixel(403, 235), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 120), qRgb(192, 192, 192));
    EXPECT_FALSE(parts::find<QLabel>(&box, "Image1")->pixmap().isNull());

    for (const char* name : {"Label2", "Label3", "Label13", "Label14"}) {
        const LinkLabel* link = parts::find<LinkLabel>(&box, name);
        EXPECT_TRUE(link->font().bold()) << link->objectName().toStdString();
        EXPECT_TRUE(link->font().underline()) << link->objectName().toStdString();
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
    EXPECT_EQ(parts::find<QPushButton>(&box, "SpeedButton1")->text(), "OK");
}

// A dark desktop and a large font: every text on the silver panel reads and shows whole.
TEST(AboutBox, OnADarkDesktopInALargeFontEveryTextReadsAndShowsWhole) {
    const desktoplook::ApplicationPalette dark(desktoplook::darkPalette());
    for (const int points : {0, 14, 20}) {
        SCOPED_TRACE(points);
        std::optional<desktoplook::ApplicationFont> font;
        if (points > 0)
            font.emplace(points);
        TAboutF box;
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_GE(box.width(), 405);
        EXPECT_GE(box.height(), 237);
        if (points == 0) {
            EXPECT_EQ(box.size(), QSize(405, 237));
        }
        const QColor silver = parts::find<BevelPanel>(&box, "Panel1")->colour();
        const QList<QLabel*> labels = box.findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            const std::string name = label->text().toStdString();
            const QRect place(label->mapTo(&box, QPoint(0, 0)), label->size());
            EXPECT_TRUE(box.rect().adjusted(2, 2, -2, -2).contains(place)) << name;
            if (label->text().isEmpty())
                continue; // the picture
            EXPECT_GE(label->width(), label->sizeHint().width()) << name;
            EXPECT_GE(label->height(), label->sizeHint().height()) << name;
            EXPECT_GE(contrast::ratio(label->palette().color(label->foregroundRole()), silver),
                      contrast::kReadable)
                << name;
            for (const QLabel* other : labels) {
                const QRect otherPlace(other->mapTo(&box, QPoint(0, 0)), other->size());
                EXPECT_TRUE(other == label || !place.intersects(otherPlace))
                    << name << " and " << other->text().toStdString();
            }
        }
        const auto* ok = parts::find<QPushButton>(&box, "SpeedButton1");
        EXPECT_GE(contrast::ratio(ok->palette().color(QPalette::ButtonText),
                                  ok->palette().color(QPalette::Button)),
                  contrast::kReadable);
        EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint(0, 0)), ok->size())));
    }
}

TEST(AboutBox, EscEnterAndOkCloseItAndTheNextShowingBuildsItAnew) {
    std::vector<QPointer<TAboutF>> shown;
    for (const auto& c : abouttest::closeActions()) {
        shown.push_back(showAndAct(c.act));
        // Freed as soon as it is closed.
        EXPECT_TRUE(shown.back().isNull()) << c.name;
        EXPECT_EQ(aboutBox(), nullptr) << c.name;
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

// Takes the links the desktop is asked to open, in place of its browser and mail program.
class LinkCatcher : public QObject {
    Q_OBJECT

public:
    LinkCatcher() {
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~LinkCatcher() override {
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }

private:
    static constexpr const char* kSchemes[] = {"https", "mailto"};
};

TEST(AboutBox, EachLinkAsksTheDesktopToOpenItsTarget) {
    LinkCatcher desktop;
    std::vector<QUrl>& opened = desktop.opened;
    TAboutF box;
    box.show();
    const struct {
        const char* label;
        QUrl target;
    } cases[] = {
        {"Label2", QUrl("https://melvora.example/")},
        {"Label3", QUrl("mailto:info@melvora.example")},
        {"Label13", QUrl("mailto:program@melvora.example")},
        {"Label14", QUrl("mailto:grafika@melvora.example")},
    };
    for (const auto& c : cases) {
        LinkLabel* label = parts::find<LinkLabel>(&box, c.label);
        opened.clear();
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_EQ(opened.size(), 1u) << c.label;
        EXPECT_EQ(opened[0], c.target);
        // A right click, or a press let go outside the label, opens nothing.
        opened.clear();
        QTest::mouseClick(label, Qt::RightButton);
        QTest::mousePress(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
        EXPECT_TRUE(opened.empty()) << c.label;
    }
    EXPECT_TRUE(box.isVisible());
}

#include "AboutBoxTest.moc"
