/*
 * Draws the login form and the device confirmation overlay into PNG files, for people to look at.
 * Each test brings the stage into one state with scripted replies and advanced time, then calls
 * write(), which renders the stage and saves it under the given name. The pictures are not
 * compared with anything: a test fails only if its state is not reached or a file can't be saved.
 * A reply that hangs keeps a busy state on screen for as long as the picture needs.
 */
#include "cloud/LoginFixture.h"

#include "cloud/ConfirmDevicePopup.h"
#include "menu/MainMenuPage.h"
#include "platform/Snapshot.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace velkor::cloud::testing {
namespace {

// The review images of the cloud screens at 960 x 640, drawn from the whole stage (native fields included).
class CloudReviewImages : public LoginFixture
{
protected:
    void write(const char* name)
    {
        const QDir out(QStringLiteral(VELKOR_LOGIN_REVIEW_DIR));
        // mkpath() also succeeds when the directory already exists, so the tests can run in any
        // order.
        ASSERT_TRUE(QDir().mkpath(out.path()));
        QImage image(QSize(960, 640), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        {
            // The inner block ends the painter before the image is saved, as a QImage should not
            // be read while it is still being painted on.
            QPainter painter(&image);
            t.stage.render(&painter, QRectF(0, 0, 960, 640), t.stage.screenRect());
        }
        const QString path = out.filePath(QLatin1String(name) + QStringLiteral(".png"));
        EXPECT_TRUE(platform::savePng(image, path.toStdString())) << path.toStdString();
    }

    void signInAndOpenOverlay(nlohmann::json settings = nlohmann::json::object(), PlatformInfo platform = {})
    {
        web.script("POST", "/token", signedInReply());
        // The registration is never answered, so the overlay stays busy after OK instead of
        // closing.
        web.script("POST", "/api/v1/User/ValidateDevice", test::WebReply::hang());
        start(std::move(settings), std::move(platform));
        std::optional<bool> heard;
        cloud().authenticate([&](bool ok, const std::string&, const std::string&) { heard = ok; }, LOGIN_EMAIL,
                             LOGIN_PASSWORD);
        ASSERT_TRUE(waitFor([&] { return heard.has_value(); }));
        // Where the app goes after signing in depends on the start settings. If it is still on the
        // login page, the menu is loaded by hand, because the overlay belongs to the menu.
        if (t.current() == "loginPage") {
            t.app->screens().LoadAppScreens();
        }
        advance(menu::MainMenuPage::DEVICE_OVERLAY_AFTER_MS + 300);
        ASSERT_NE(dynamic_cast<ConfirmDevicePopup*>(t.scenes.overlay()), nullptr);
    }
};

TEST_F(CloudReviewImages, LoginFormAndBusy)
{
    web.script("POST", "/token", test::WebReply::hang());
    start();
    ASSERT_NE(page(), nullptr);
    type(LOGIN_EMAIL, LOGIN_PASSWORD);
    advance(100);
    write("login_form");
    t.tapButton(page()->loginButton());
    advance(250);
    write("login_busy");
}

TEST_F(CloudReviewImages, OverlayOverTheMenuFormAndBusy)
{
    signInAndOpenOverlay();
    auto* popup = dynamic_cast<ConfirmDevicePopup*>(t.scenes.overlay());
    // OK refuses an empty device name, so one is needed to reach the busy picture.
    popup->deviceField().setText("Rig");
    write("overlay_form");
    t.tapButton(popup->okButton());
    advance(250);
    write("overlay_busy");
}

TEST_F(CloudReviewImages, OverlayOnAPhone)
{
    signInAndOpenOverlay({{"LoginEmail", LOGIN_EMAIL}}, PlatformInfo{"android", false});
    write("overlay_phone");
}

} // namespace
} // namespace velkor::cloud::testing
