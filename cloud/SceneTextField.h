#pragma once

#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace velkor::platform {
class DisplayContext;
class DisplayGroup;
} // namespace velkor::platform

namespace velkor::cloud {

/// A native single-line text field inside a screen's display group, as the cloud screens use them: it floats above
/// the drawn objects, so its owner hides it while anything covers the screen. The keyboard's return key is its
/// "submitted" event, heard only while listening.
class SceneTextField
{
public:
    enum class Kind
    {
        Plain,    ///< any text
        Email,    ///< the keyboard for e-mail addresses
        Password, ///< masked entry
    };

    /// `width` x `height` with its left edge at `left` and its centre at `y` of `parent`, text in the bold system
    /// font; hidden.
    SceneTextField(platform::DisplayGroup* parent, const platform::DisplayContext& display, Kind kind, double left,
                   double y, double width, double height);
    ~SceneTextField();
    SceneTextField(const SceneTextField&) = delete;
    SceneTextField& operator=(const SceneTextField&) = delete;

    QString text() const;
    void setText(const QString& text);
    void setPlaceholder(const QString& text);
    void setVisible(bool visible);
    bool isVisible() const;
    /// Takes the keyboard focus.
    void focus();
    void releaseFocus();
    /// Whether the screen last gave this field the focus (and has not released it since).
    bool hasFocus() const { return focused_; }
    /// Return in the field calls `submitted`; an empty one stops listening.
    void listen(std::function<void()> submitted);
    /// Removes the field (destroy).
    void remove();

    QLineEdit* edit() const { return edit_; }

private:
    // Guarded: the screen's view deletes them with itself.
    QPointer<QGraphicsProxyWidget> proxy_;
    QPointer<QLineEdit> edit_;
    std::function<void()> submitted_;
    QMetaObject::Connection connection_;
    bool focused_ = false;
};

} // namespace velkor::cloud
