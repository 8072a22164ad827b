#include "OptionsFixture.h"

#include "model/Constants.h"
#include "platform/Snapshot.h"
#include "platform/Stage.h"

#include <QDir>
#include <QImage>

namespace velkor::menu {
namespace {

// Review images of the relay and of tabs 1, 3, 4, 5 and 6 on the reference screen:
// <build>/review/options/options_<what>_960x640.png.
TEST(OptionsSnapshot, WritesTheRelayAndTheTabsAt960x640)
{
    const QDir out(QStringLiteral(VELKOR_OPTIONS_REVIEW_DIR));
    ASSERT_TRUE(QDir().mkpath(out.path()));
    const QSize size(960, 640);
    testing::OptionsRig r;
    r.t.stage.setScreenSize(size);
    r.t.display.setPixelsPerUnit(r.t.stage.devicePixelsPerContentUnit());
    r.start(
        {{"EnableShiftBeep", true}, {"HidePageGraph", true}, {"ShowClock", true}, {"FontNumeric", "fonts/dash2.ttf"}},
        {"linux", false});
    r.t.scenes.gotoScene(testing::OptionsRig::PARENT, {platform::SceneEffect::None, 0, {}});
    const auto write = [&](platform::DisplayGroup& view, const char* what) {
        const QImage image = platform::renderToImage(view, size, r.t.stage.screenRect(), Qt::darkGray);
        EXPECT_EQ(image.size(), size);
        const QString path =
            out.filePath(QStringLiteral("options_") + QLatin1String(what) + QStringLiteral("_960x640.png"));
        EXPECT_TRUE(platform::savePng(image, path.toStdString())) << path.toStdString();
    };
    r.showRelay({{"page", PAGE_CAR}});
    write(r.t.scenes.overlay()->view(), "relay");
    r.t.time.advance(OptionsRelayScene::OPEN_AFTER_MS);
    OptionsPage* o = r.options();
    ASSERT_NE(o, nullptr);
    write(o->view(), "tab1");
    r.tap(o->nextArrow);
    r.tap(o->nextArrow);
    write(o->view(), "tab3");
    r.tap(o->nextArrow);
    write(o->view(), "tab5");
    r.tap(o->nextArrow);
    write(o->view(), "tab6");
    r.ok();
    o = r.open({{"page", PAGE_MAP}});
    write(o->view(), "tab4");
    r.tap(o->tabs().trackingBox);
    write(o->view(), "tab4_manual");
}

} // namespace
} // namespace velkor::menu
