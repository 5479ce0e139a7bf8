// The up-down beside number edits (TOBUpDown): thousands separators off; its edit follows its
// enabled and visible state.
#pragma once

#include <QWidget>

namespace foundation {

class TOBUpDown : public QWidget {
public:
    explicit TOBUpDown(QWidget* parent = nullptr);

    // The associated control; only an edit (QLineEdit) follows the up-down.
    void SetAssociate(QWidget* control);
    QWidget* Associate() const { return associate_; }
    int Min = 0;
    int Max = 100;
    int Increment = 1;
    bool Thousands = false;
    int Position() const { return position_; }
    void SetPosition(int value);
    void StepBy(int steps);  // what the arrows do
    void setVisible(bool visible) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void FollowState();
    QWidget* associate_ = nullptr;
    int position_ = 0;
};

} // namespace foundation
