#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace velkor::platform {

bool QtClipboard::setText(const std::string& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    // Invalid UTF-8 does not survive the conversion, and a clipboard that another program owns may refuse the
    // item: reading it back is the only answer the system gives.
    const QString wanted = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (wanted.toUtf8() != QByteArray(text.data(), static_cast<qsizetype>(text.size())))
        return false;
    clipboard->setText(wanted);
    return clipboard->text() == wanted;
}

std::string QtClipboard::text() const
{
    return QGuiApplication::clipboard()->text().toStdString();
}

} // namespace velkor::platform
