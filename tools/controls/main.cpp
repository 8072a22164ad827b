// Renders every touch control headless, closed and open, on a stand-in page:
//   velkor_controls_gallery <out dir>
// writes <control>_closed.png and <control>_open.png for the button, popup menu, drop-down list, slider, text
// prompt and tip box. "Open" is the control under a finger or showing its overlay, reached through the same
// touch routing and calls an owner would use.
#include "app/ConfigManager.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/FakeTimeSource.h"
#include "platform/FontCatalog.h"
#include "platform/Input.h"
#include "platform/Snapshot.h"
#include "platform/Stage.h"
#include "widgets/UIControl_Button.h"
#include "widgets/UIControl_DropdownList.h"
#include "widgets/UIControl_GetString.h"
#include "widgets/UIControl_Notification.h"
#include "widgets/UIControl_PopupMenu.h"
#include "widgets/UIControl_Slider.h"
#include "widgets/WidgetContext.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace velkor;
using namespace velkor::platform;
using namespace velkor::widgets;

namespace {

const StageGeometry kStage{};

/// One control on a page of its own: the platform's stage and routing, a page group centred on the stage and a
/// stand-in for the page content, so the dimming of the modal boxes shows.
struct Exhibit
{
    explicit Exhibit(const DisplayContext& context) : display(context)
    {
        // Moves the page's origin to the middle of the stage, so children are placed in
        // stage-centred coordinates. touch() adds the same centre, which lets the exhibits use one
        // set of numbers for placing a control and for touching it.
        page->setPos(kStage.centre());
        auto* content = new DisplayRect(page, 0, 40, 900, 520);
        content->setFillGradient({Color::grey(0.16), Color::grey(0.06), Gradient::Direction::Down});
        content->setStrokeWidth(1);
        content->setStrokeColor(Color::grey(0.3));
        // Puts the three texts at x = -280, 0 and 280.
        for (int i = 0; i < 3; ++i) {
            auto* stand = new DisplayText(page, display, QStringLiteral("page content"), Font::systemBold(), 28);
            stand->setPosition(-280 + 280 * i, 220);
            stand->setColor(Color::grey(0.35));
        }
    }

    WidgetContext context() const { return WidgetContext{display, WidgetFonts{}, kStage.width, {}, nullptr}; }
    void caption(const QString& text)
    {
        auto* t = new DisplayText(page, display, text, Font::systemBold(), 22);
        t->setPosition(0, 298);
        t->setColor({0.98, 0.94, 0.2, 1});
    }
    /// A touch at a stage-centred point.
    void touch(TouchPhase phase, double x, double y) { input.touch(phase, 1, QPointF(x, y) + kStage.centre()); }

    // Renders the scene straight into an image, without a view or window.
    bool save(const QString& path)
    {
        QImage image(960, 640, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, so they are filled before anything is painted
        // over them.
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        stage.graphicsScene().render(&painter, QRectF(image.rect()), QRectF(0, 0, 960, 640));
        // Ends painting explicitly, so the image is complete and no longer in use by the painter
        // when it is saved.
        painter.end();
        return savePng(image, path.toStdString());
    }

    // Only a reference is kept, so the display context has to outlive the exhibit. The order of
    // the members below matters as well: they are initialised from top to bottom, and both input
    // and page are built from stage.
    const DisplayContext& display;
    FakeTimeSource time;
    Stage stage;
    Input input{stage, time};
    DisplayGroup* page = new DisplayGroup(&stage.sceneLayer());
};

void buttons(Exhibit& e, bool open)
{
    // The gallery only pictures the buttons, so a click does nothing.
    auto click = [](UIControl_Button&) {};
    UIControl_Button::create(e.page, e.context(), kStage, 0, -150, 300, 64, "Back To Menu", click);
    UIControl_Button::create(e.page, e.context(), kStage, -170, 0, 300, 64, "Login", click, "Login",
                             {"login.png", 48, 48, {}, 0, 0});
    UIControl_Button::create(e.page, e.context(), kStage, 170, 0, 300, 64, "Register", click, "Register",
                             {"createuser.png", 48, 48, "right", 0, 0});
    UIControl_Button::create(e.page, e.context(), kStage, 0, 120, 200, 40, "Keyboard: F5", click);
    e.caption(open ? "UIControl_Button: \"Back To Menu\" pressed" : "UIControl_Button");
    // No Ended phase follows, so the finger is still down when the picture is taken and the button
    // shows its pressed look.
    if (open)
        e.touch(TouchPhase::Began, 10, -150);
}

void popupMenu(Exhibit& e, bool open)
{
    auto* menu = UIControl_PopupMenu::create(e.page, e.context(), kStage, 64, 250);
    for (const char* entry : {"Save Screenshot", "Export Lap Chart", "Export Live Timing", "Options"})
        menu->add(entry, {{"popupButton", entry}});
    e.caption(open ? "UIControl_PopupMenu: open beside a touch, first item pressed" : "UIControl_PopupMenu (hidden)");
    if (open) {
        // showPopup is given stage coordinates, hence the added centre, whereas touch() below
        // takes stage-centred ones and adds the centre itself.
        const QPointF at = kStage.centre() + QPointF(-300, -200);
        menu->showPopup(at.x(), at.y());
        // The press is aimed from the menu's own x() and y(), read after showPopup, rather than
        // from the point that was requested.
        e.touch(TouchPhase::Began, menu->x() + menu->itemWidth() / 2, menu->y() + 32);
    }
}

void dropdownList(Exhibit& e, bool open)
{
    auto* list = UIControl_DropdownList::create(e.page, e.context(), kStage, -100, -180, 300, 30);
    // Uses the first six entries of the font catalogue, so kFontAssets must hold at least that
    // many. Each row carries its index as the value and is given the font it names.
    for (std::size_t i = 0; i < 6; ++i) {
        const FontAsset& font = kFontAssets[i];
        list->add(QString::fromUtf8(font.label.data(), qsizetype(font.label.size())), {{"itemValue", i}},
                  Font::file(QString::fromUtf8(font.path.data(), qsizetype(font.path.size()))));
    }
    list->selectFromIndex(3);
    e.caption(open ? "UIControl_DropdownList: open, a row under the finger" : "UIControl_DropdownList: \"Font 03\"");
    if (open) {
        // Began and Ended make a full tap on the closed box, which opens the list. The third touch
        // is left without an end, so the row under it stays highlighted in the picture.
        e.touch(TouchPhase::Began, -100, -180);
        e.touch(TouchPhase::Ended, -100, -180);
        e.touch(TouchPhase::Began, -92, -180 + 60);
    }
}

void sliders(Exhibit& e, bool open)
{
    auto* brightness = UIControl_Slider::create(e.page, e.context(), kStage, 200, 12, 0, 100, 5, "%");
    brightness->setPosition(-200, -150);
    brightness->setValue(45);
    auto* speed = UIControl_Slider::create(e.page, e.context(), kStage, 200, 12, 0, 100, 5, "%", "aqua");
    speed->setPosition(-200, -20);
    speed->setValue(35);
    speed->setDisplayParams(QStringLiteral(" km/h"), 3.2);
    // Taller than wide, 16 by 156, where the two sliders above are 200 by 12.
    auto* zoom = UIControl_Slider::create(e.page, e.context(), kStage, 16, 156, 15, 400, 5, "%", "purple");
    zoom->setPosition(200, -120);
    zoom->setValue(100);
    e.caption(open ? "UIControl_Slider: brightness dragged to 80" : "UIControl_Slider");
    if (open) {
        e.touch(TouchPhase::Began, -200, -150);
        // The track starts at -200 - 100 = -300 and is 200 long. Values 0 to 100 in steps of 5
        // make 21 slots, and 80 is the slot with index 16, so its middle lies 16.5 / 21 of the way
        // along, at about x = -142.9. Changing the range, step or width above means changing this
        // sum too.
        e.touch(TouchPhase::Moved, -200 - 100 + 200.0 * 16.5 / 21, -150);
    }
}

void prompt(Exhibit& e, bool open)
{
    auto* p = UIControl_GetString::create(e.page, e.context(), kStage);
    e.caption(open ? "UIControl_GetString: open" : "UIControl_GetString (hidden)");
    if (open) {
        // The answer callback is empty because the picture is taken while the prompt is still
        // open.
        p->getString([](bool, const QString&) {}, "Port Override",
                     "Enter the UDP port the game sends to (2000 to 65000), or 0 for the default.", 20777);
    }
}

// Takes the settings store as an extra argument, so main wraps this function in a lambda to fit
// the table of exhibits. The callbacks keep a reference to config, which therefore has to outlive
// the box.
void tips(Exhibit& e, bool open, ConfigManager& config)
{
    auto* box = UIControl_Notification::create(
        e.page, e.context(), kStage,
        TipRecord{[&config](const std::string& id) { return isOn(config.getToggle(id)); },
                  [&config](const std::string& id) { config.setToggle(id, true); }});
    e.caption(open ? "UIControl_Notification: a tip with a picture" : "UIControl_Notification (hidden)");
    if (open) {
        box->show("GalleryTip", "Did you know?",
                  "A touch that the page does not use turns to the next page. Buttons can do it too.", "info.png", 96,
                  96);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication exists, because its constructor chooses the platform plugin; a
    // caller's own setting wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkor_controls_gallery <out dir>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    out.mkpath(".");
    const DisplayContext display(AssetDirectory::standard(), 1.0);
    // Declared before config, so the folder is removed only after the store that uses it is gone.
    QTemporaryDir documents; // the tip box records its tips in a throw-away settings store
    ConfigManager config(documents.path(), [] { return 0; });

    const std::pair<const char*, std::function<void(Exhibit&, bool)>> exhibits[] = {
        {"button", buttons},
        {"popupmenu", popupMenu},
        {"dropdownlist", dropdownList},
        {"slider", sliders},
        {"getstring", prompt},
        {"notification", [&config](Exhibit& e, bool open) { tips(e, open, config); }},
    };
    bool ok = true;
    for (const auto& [name, build] : exhibits) {
        for (const bool open : {false, true}) {
            // A fresh exhibit for each picture, so a finger left down or an overlay left open in
            // one cannot show up in the next.
            Exhibit exhibit(display);
            build(exhibit, open);
            const QString file = out.filePath(QString("%1_%2.png").arg(name, open ? "open" : "closed"));
            // save() stands first so that it runs even after an earlier failure; with the operands
            // swapped, the first failed picture would stop all later ones from being written.
            ok = exhibit.save(file) && ok;
        }
    }
    std::printf("wrote %s\n", qPrintable(out.absolutePath()));
    return ok ? 0 : 1;
}
