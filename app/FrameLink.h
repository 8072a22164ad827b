#pragma once

#include <string_view>

namespace velkor {

/// What the hub needs of the frame: the selected interface and the keyboard map that its settings refresh refills.
class FrameLink
{
public:
    virtual ~FrameLink() = default;

    virtual int GetInterface() const = 0;
    virtual void addKeyToKeyMap(std::string_view keyName, int func) = 0;
    virtual void resetKeyMap() = 0;
};

} // namespace velkor
