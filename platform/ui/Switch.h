#pragma once

#include <QAbstractButton>

namespace ui {

// The on/off switch of the production screen (weighing on, confirmation lamp, scale state):
// a checkable button drawn as a sliding switch; StateOn is its checked state.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool StateOn() const { return isChecked(); }
    void SetStateOn(bool on) { setChecked(on); }

    QSize sizeHint() const override { return {44, 22}; }

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace ui
