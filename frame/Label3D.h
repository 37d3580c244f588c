#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

// The large headings of the pallet dialogs: a caption drawn three times (a highlight copy, a
// shadow copy and the face), a few pixels apart, so that it looks raised, lowered or floating
// above the form. Otherwise it behaves like a label: alignment, layout, word wrap,
// transparency, an accelerator character that focuses FocusControl, and sizing to its text.
class TLabel3D : public QWidget {
    Q_OBJECT
public:
    enum TLabelStyle { lsRaised, lsLowered, lsFloating };
    enum TTextLayout { tlTop, tlCenter, tlBottom };

    explicit TLabel3D(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);

    TLabelStyle Style() const { return style_; }
    void SetStyle(TLabelStyle style);
    QColor ColorHigh() const { return colorHigh_; }
    void SetColorHigh(const QColor& c);
    QColor ColorShadow() const { return colorShadow_; }
    void SetColorShadow(const QColor& c);
    // The font's colour (grey until set); the face is drawn in it.
    QColor FontColor() const { return fontColor_; }
    void SetFontColor(const QColor& c);
    // The control's background colour (painted unless Transparent).
    QColor Color() const { return color_; }
    void SetColor(const QColor& c);
    int DepthHigh() const { return depthHigh_; }
    void SetDepthHigh(int depth);
    int DepthShadow() const { return depthShadow_; }
    void SetDepthShadow(int depth);
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment a);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout l);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool on);
    QWidget* FocusControl() const { return focusControl_; }
    void SetFocusControl(QWidget* control);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The three copies into `area` (or only measured, with `medir`), as the flags ask.
    QRect DesenhaTexto(QPainter* p, QRect area, int flags, bool medir) const;
    int Flags() const;
    QString TextoDesenhado(bool medir) const;
    void AjustaTamanho();

    QString caption_;
    TLabelStyle style_ = lsRaised;
    QColor colorHigh_ = Qt::white;
    QColor colorShadow_ = Qt::black;
    QColor fontColor_ = QColor(128, 128, 128);
    QColor color_;
    int depthHigh_ = 1;
    int depthShadow_ = 1;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    TTextLayout layout_ = tlTop;
    bool autoSize_ = true;
    bool wordWrap_ = false;
    bool transparent_ = false;
    bool showAccelChar_ = true;
    QPointer<QWidget> focusControl_;
    int atalho_ = 0; // the shortcut id of the accelerator (0 = none)
};
