#pragma once
// The program's style: the platform's own, with the overflow arrow of menu
// bars and tool bars fetched when it is first painted. A menu bar asks for
// that arrow when it is built, and loading it brings in every image-format
// plugin of the toolkit; the arrow itself shows only when the menus do not fit.
#include <QProxyStyle>

class TProgrammstil : public QProxyStyle
{
public:
    TProgrammstil();
    QIcon standardIcon(StandardPixmap bild, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
