/*
 * Hands the program's menus, dialog templates, cursors and icons to the window system in one pass.
 * The menu and dialog groups register themselves; the pictures come as one list and are sorted by
 * kind here.
 */
#include "resources/register.h"

#include <string>

#include "platform/controls.h"
#include "platform/cursor.h"
#include "resources/dialogs_areas.h"
#include "resources/dialogs_core.h"
#include "resources/dialogs_display.h"
#include "resources/dialogs_film.h"
#include "resources/dialogs_formats.h"
#include "resources/dialogs_mask.h"
#include "resources/dialogs_operations.h"
#include "resources/dialogs_sequence.h"
#include "resources/dialogs_images.h"
#include "resources/menus.h"
#include "resources/pictures.h"

void register_program_resources() {
    register_menus();
    register_core_dialogs();
    register_display_dialogs();
    register_formats_dialogs();
    register_area_dialogs();
    register_mask_dialogs();
    register_image_dialogs();
    register_film_dialogs();
    register_sequence_dialogs();
    register_operation_dialogs();
    for (const PictureResource* picture : all_pictures()) {
        // Bitmaps match neither branch and are not registered; find_bitmap is the way to reach
        // them. The pixels and the mask are made from the same picture, so their sizes agree.
        if (picture->kind == PictureKind::Cursor) {
            plat::register_cursor(picture->name, plat::CursorShape{picture->width, picture->height, picture->hotspot_x,
                                                                   picture->hotspot_y, picture_pixels(*picture),
                                                                   picture_invert_mask(*picture)});
        } else if (picture->kind == PictureKind::Icon) {
            // Icons are filed under their number in decimal text: id 12 becomes "12".
            plat::register_icon_picture(std::to_string(picture->id),
                                        plat::IconPicture{picture->width, picture->height, picture_pixels(*picture)});
        }
    }
}
