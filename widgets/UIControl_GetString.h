#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/StageGeometry.h"

#include <nlohmann/json.hpp>

#include <QMetaObject>
#include <QString>

#include <functional>

class QGraphicsProxyWidget;
class QLineEdit;

namespace velkor::platform {
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// The modal text prompt: a window with a header, a description and a native single-line text field over a dimming
/// backdrop that covers the stage and consumes every touch. It answers its caller once, with OK (the tick, or the
/// keyboard's return key) and the typed text, or with cancel (the cross) and "". Built hidden; the owner keeps it
/// for any number of prompts.
class UIControl_GetString : public platform::DisplayGroup
{
public:
    using ResultCallback = std::function<void(bool bOk, const QString& text)>;

    /// The hidden prompt inside `parentLayer`; null, with a log line, without a parent.
    static UIControl_GetString* create(platform::DisplayGroup* parentLayer, const WidgetContext& ctx,
                                       const StageGeometry& stage);
    ~UIControl_GetString() override;

    /// Opens the prompt with its texts; the field holds `defaultValue` as text (a number as its digits, nothing as
    /// "") and takes the keyboard focus. A prompt already open is taken over: its callback is never called. Without
    /// a callback it only logs.
    void getString(ResultCallback callback, const QString& headerText, const QString& subHeaderText = {},
                   const nlohmann::json& defaultValue = nullptr);
    /// Removes the listeners of the text field, the OK and cancel images and the backdrop; the owner removes the
    /// group.
    void destroy();

    bool isOpen() const { return open_; }
    QLineEdit* field() const { return field_; }
    const platform::DisplayText* header() const { return header_; }
    const platform::DisplayText* description() const { return description_; }
    const platform::DisplayImage* okImage() const { return ok_; }
    const platform::DisplayImage* cancelImage() const { return cancel_; }
    const platform::DisplayRect* backdrop() const { return backdrop_; }
    const platform::DisplayRect* window() const { return window_; }

    /// `value` as the field shows it: a text as is, a number in its shortest form, nothing as "".
    static QString fieldText(const nlohmann::json& value);

private:
    explicit UIControl_GetString(platform::DisplayGroup* parent);
    void answer(bool ok);

    ResultCallback callback_;
    bool open_ = false;
    platform::DisplayRect* backdrop_ = nullptr;
    platform::DisplayRect* window_ = nullptr;
    platform::DisplayText* header_ = nullptr;
    platform::DisplayText* description_ = nullptr;
    platform::DisplayImage* ok_ = nullptr;
    platform::DisplayImage* cancel_ = nullptr;
    QGraphicsProxyWidget* fieldProxy_ = nullptr;
    QLineEdit* field_ = nullptr;
    QMetaObject::Connection submitted_;
};

} // namespace velkor::widgets
