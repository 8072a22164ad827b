#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace velkor::test {

/// Runs the deferred deletes queued so far when it goes. A rig declares one just before its scene manager: the
/// scenes' display trees, queued for deletion as the scenes go, are then freed while the time source, input and
/// hub their controls still hold are alive, instead of in some later test that has its own.
struct FlushDeletes
{
    FlushDeletes() = default;
    FlushDeletes(const FlushDeletes&) = delete;
    FlushDeletes& operator=(const FlushDeletes&) = delete;
    ~FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace velkor::test
