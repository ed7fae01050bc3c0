// The whole window-system layer in one include: windows and messages, menus, cursors, metrics,
// drawing, fonts, settings files, system information, and the presenter interface.
#pragma once

#include "platform/cursor.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/messages.h"
#include "platform/metrics.h"
#include "platform/presenter.h"
#include "platform/profile.h"
#include "platform/sysinfo.h"
#include "platform/types.h"
#include "platform/window.h"
