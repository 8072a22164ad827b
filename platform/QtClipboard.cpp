#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velkor::platform {

void QtClipboard::setText(const std::string& text)
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::string QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text().toStdString();
}

} // namespace velkor::platform
