// Forms taller than a small screen: their tall part scrolls, their buttons stay in view.
#pragma once

#include "platform/qt/WidgetPool.h"

class QBoxLayout;
class QDialog;
class QRect;
class QWidget;

// Room kept for a window's title bar and frame while the window system has not yet said how
// tall they are (before the first showing, or on a display without a window manager).
inline constexpr int TitleBarAllowance = 40;
// Room kept below a fitted form for its frame's lower edge (a few pixels under a window manager
// such as openbox), so that a form as tall as the screen allows keeps that edge on it too.
inline constexpr int LowerFrameAllowance = 8;

// A scroll area put in the layout of the form's top (taking the height the layout has to
// spare), with a fresh widget in it that is returned: the caller builds the part of the form
// that may be taller than the screen on it and leaves the form's buttons outside. The area asks
// for its whole content's room, so a screen that has it shows the form as it would be without
// the area. The form is fitted to its screen (FitToScreen).
QWidget& AddScrolledPart(TWidgetPool& pool, QDialog& form, QBoxLayout& layout);

// The same part with a layout of type L on it, returned, without margins of its own: the form's
// layout has them, so the part's controls stand where they would stand in the form's layout.
template <typename L>
L& AddScrolledLayout(TWidgetPool& pool, QDialog& form, QBoxLayout& layout) {
    auto& inner = pool.Make<L>(&AddScrolledPart(pool, form, layout));
    inner.setContentsMargins(0, 0, 0, 0);
    return inner;
}

// A scroll area around an already built page (a tab's page) of the form, made a child of
// parent, to be put where the page would have been; the form is fitted to its screen.
QWidget& ScrolledPage(TWidgetPool& pool, QDialog& form, QWidget& page, QWidget& parent);
// The widget that stands for the page in its page control: the scroll area around it, or the
// page itself.
QWidget& PageHolder(QWidget& page);

// The work area (the screen less its task bars) of the screen a window opens on: its owner's,
// over which a dialog is centred; empty when there is no screen.
QRect WorkAreaOf(const QWidget& window);

// Each time the form is shown it is made as large as its content asks but no larger than its
// screen's work area leaves it beside its title bar; centring it over its owner then keeps it
// wholly on the screen. A second call does nothing more.
void FitToScreen(QDialog& form);
