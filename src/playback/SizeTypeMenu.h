#pragma once
// The check marks of the four display-size menu entries (indices 1 to 4:
// 50 %, 100 %, 200 %, full screen), a state of their own apart from the size in force.
namespace kinoru {

class SizeTypeMenu {
public:
    virtual ~SizeTypeMenu() = default;
    virtual void setChecked(int index, bool checked) = 0;
};

} // namespace kinoru
