/*
 * Wraps a QLineEdit in a graphics proxy so that it can sit in a scene, and keeps a focus flag and
 * a submit callback beside it. The constructor hands the edit to the proxy and the proxy to the
 * parent group; since both may be deleted from outside, the methods check guarded pointers before
 * they touch a widget.
 */
#include "cloud/SceneTextField.h"

#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/Font.h"

#include <QGraphicsProxyWidget>
#include <QLineEdit>

namespace velkor::cloud {

SceneTextField::SceneTextField(platform::DisplayGroup* parent, const platform::DisplayContext& display, Kind kind,
                               double left, double y, double width, double height)
{
    edit_ = new QLineEdit;
    edit_->setFixedSize(static_cast<int>(width), static_cast<int>(height));
    // Half the height serves as the font size: 44 gives 22.
    edit_->setFont(display.font(platform::Font::systemBold(), static_cast<int>(height * 0.5)));
    edit_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = edit_->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::PlaceholderText, Qt::gray);
    edit_->setPalette(palette);
    switch (kind) {
    case Kind::Email:
        edit_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
        break;
    case Kind::Password:
        edit_->setEchoMode(QLineEdit::Password);
        edit_->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase |
                                   Qt::ImhNoPredictiveText);
        break;
    case Kind::Plain:
        break;
    }
    proxy_ = new QGraphicsProxyWidget(parent);
    proxy_->setWidget(edit_);
    // The given y is the centre, the proxy's position its top edge: y -106 with height 44 puts it
    // at -128.
    proxy_->setPos(left, y - height / 2);
    proxy_->setVisible(false);
    // Texts are taken as typed; Return is the one way to submit.
    connection_ = QObject::connect(edit_, &QLineEdit::returnPressed, edit_, [this] {
        if (submitted_)
            submitted_();
    });
}

// The line edit can outlive this object, and its handler holds this object's address, so the
// connection must go here. The widgets are not deleted.
SceneTextField::~SceneTextField()
{
    QObject::disconnect(connection_);
}

QString SceneTextField::text() const
{
    return edit_ != nullptr ? edit_->text() : QString();
}

void SceneTextField::setText(const QString& text)
{
    if (edit_ != nullptr)
        edit_->setText(text);
}

void SceneTextField::setPlaceholder(const QString& text)
{
    if (edit_ != nullptr)
        edit_->setPlaceholderText(text);
}

// A hidden field must not keep the keyboard, so hiding also drops the focus.
void SceneTextField::setVisible(bool visible)
{
    if (proxy_ != nullptr)
        proxy_->setVisible(visible);
    if (!visible)
        releaseFocus();
}

bool SceneTextField::isVisible() const
{
    return proxy_ != nullptr && proxy_->isVisible();
}

void SceneTextField::focus()
{
    if (proxy_ == nullptr)
        return;
    focused_ = true;
    proxy_->setFocus();
    edit_->setFocus();
}

void SceneTextField::releaseFocus()
{
    // Cleared even when the widgets are gone, so hasFocus() cannot stay true.
    focused_ = false;
    if (proxy_ == nullptr)
        return;
    if (edit_ != nullptr)
        edit_->clearFocus();
    proxy_->clearFocus();
}

void SceneTextField::listen(std::function<void()> submitted)
{
    submitted_ = std::move(submitted);
}

// Deleting the proxy deletes the edit with it and both guarded pointers become null; a later call
// then finds nothing to delete.
void SceneTextField::remove()
{
    QObject::disconnect(connection_);
    submitted_ = nullptr;
    if (proxy_ != nullptr) {
        proxy_->setVisible(false);
        // The proxy owns the field; the scene's view would delete both with it otherwise.
        delete proxy_.data();
    }
}

} // namespace velkor::cloud
