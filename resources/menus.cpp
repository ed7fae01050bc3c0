// The main window's menu bar: nine pop-ups, every command with its id and mnemonic.
#include "resources/menus.h"

namespace {

using plat::MenuItemDef;
using plat::menu_separator;

MenuItemDef item(const char* text, uint32_t id) { return MenuItemDef{text, id, 0, {}}; }
MenuItemDef popup(const char* text, std::vector<MenuItemDef> items) { return MenuItemDef{text, 0, 0, std::move(items)}; }

std::vector<MenuItemDef> build() {
    const MenuItemDef sep = menu_separator();
    return {
        popup("&File",
              {item("&Open Project...", 3030), item("S&ave Project As...", 3040), item("Close P&roject", 3050), sep,
               item("&New Image...", 106), item("&Load Image...", 103), item("&Save Image as...", 111),
               item("&Clone Image...", 107), sep,
               // In the order the sequence controls offer the types; 809 (24-bit PCX) is not offered.
               popup("Output File &Type",
                     {item("&Full color Windows Bitmap", 801), item("256 color Windows &Bitmap", 802),
                      item("&16 color Windows Bitmap", 803), item("&2 color Windows Bitmap", 804),
                      item("&TIFF (full color) compressed", 806), item("T&IFF (full color)", 805),
                      item("Tar&ga (24/32 bit) compressed", 814), item("Targa (24/&32 bit)", 818),
                      item("T&RIM (full color)", 815), item("IFF24/I&LBM (full color)", 807),
                      item("&GIF (256 color)", 808), item("256 color &PCX", 810), item("1&6 color PCX", 811),
                      item("2 color &B+W PCX", 812), item("A&nimator FLIC animation", 813),
                      item("256 color &AVI", 816), item("24-bit    A&VI", 817)}),
               sep,
               popup("Output &Palette Selection",
                     {item("&Default palette", 891), item("&Choose palette colors", 892),
                      item("&Gray scale palette", 893)}),
               sep, item("E&xit", 9898)}),
        popup("&Generate",
              {item("&Apply to Sequence...", 201), sep, item("Specify Sequential &Images...", 395),
               item("Specify Sequential A&rea Selections...", 396), item("Specify Sequential &Op. Settings...", 397),
               sep, item("Set &Maximum Number of Operations...", 398), sep, item("Specify &Source...", 104)}),
        popup("&Display",
              {item("&RGB 24-bit", 302), item("RGB &16-bit", 308), item("&256 Color", 303), item("256 &Gray", 304),
               item("&64 Gray", 309), item("&16 Color", 305), item("16 Gr&ay", 306), item("2 level &B + W", 307), sep,
               item("&Info on Display...", 624), sep, item("&Dark Background", 615),
               item("&Light Progress Bar", 625), sep, item("&Size Windows...", 361),
               item("&Maintain Aspect Ratio", 362), sep, item("Beep when &Palette changes", 387)}),
        popup("&Settings",
              {item("Show S&equence controls...", 613), sep, item("Affect Alpha in &View", 117),
               item("Affect &RGB Only", 115), item("Affect &Alpha Only", 116), sep,
               item("Number of &Undo levels...", 205), sep, item("A&ccumulate Changes", 202), sep,
               item("&Keep a log file", 114)}),
        popup("&Area",
              {item("Show Area Tool&box", 616), sep, item("&Load Area Select File...", 626),
               item("&Save Area Select File...", 627), sep, item("&Font style...", 619), sep,
               item("R&oundness...", 618), item("&Key color...", 621), item("K&ey Range...", 623), sep,
               item("&Transparency Controls...   F3", 911), sep, item("&Mask with Alpha", 393)}),
        popup("F&ilmstrip",
              {item("&Show Filmstrip", 901), sep, item("&Load Filmstrip...", 3010), item("&Save Filmstrip...", 3020),
               item("Save filmstrip as FLI&C...", 3022), item("Save filmstrip as  &8-bit AVI...", 3024),
               item("Save filmstrip as &24-bit AVI...", 3026), sep, item("Filmstrip &Pixel Resolution...", 908),
               item("&Animate Film", 902), popup("A&nimation Settings", {item("&Pong", 904), item("&Reverse", 905)}),
               sep, item("Animation File Frame &Rate...", 9493), sep,
               item("S&croll updates onto filmstrip", 3027), item("Place updates in &Current frame", 3025),
               item("Do N&ot update Filmstrip", 3029)}),
        popup("&Operations",
              {item("Show &Operation Controls", 3997), sep, item("&Load Op. Settings File...", 628),
               item("&Save Op. Settings File...", 629), sep,
               popup("L&ighting", {item("&Asterize", 3111), item("A&nnular", 3112), item("&Refraction", 3113),
                                   item("&Shine", 3114)}),
               popup("&Motion", {item("&Motion Blur", 3121), item("&Spiral Blur", 3122), item("&Explode", 3123)}),
               popup("&Geometric", {item("&Dome", 3131), item("&Caricature", 3132), item("&Radial Wave", 3133),
                                    item("&Perspective", 3134), item("R&otate", 3135)}),
               popup("&Patterns", {item("&3-D Net", 3141), item("&Random Tile", 3142), item("&Pixelize", 3143),
                                   item("Point &Cellular", 3144), item("&Lined", 3145)}),
               popup("&Texture", {item("&Relief", 3151), item("&Dither", 3152), item("&Elevations", 3153)}),
               popup("Mat&hematical", {item("&Derivative", 3181), item("&Variance", 3182),
                                       item("&Add Images", 3183), item("&Subtract Images", 3184)}),
               popup("&Collage", {item("&Clip", 3161), item("&Merge", 3162), item("&Place", 3165),
                                  item("&Enlarge", 3163), item("&Reduce", 3164), item("Clip &Alpha", 3166)}),
               popup("Standard &Adjustments",
                     {item("Color &Fill", 3176), item("Co&lorize", 3178), item("&Brightness", 3172),
                      item("&Contrast", 3171), item("&Gamma", 3173), item("B&alance", 3174),
                      item("&Histogram", 3175), item("&Sample", 3177), item("Make &Alpha", 3179)})}),
        popup("&View", {item("&Open another view...", 706), item("Display &Alpha View...", 709), sep,
                        item("&Image Information...", 705), item("&Change Image Info...   F4", 708)}),
        popup("&Help", {item("&About Kestrane: Zolt...", 701), item("&Getting started...", 702),
                        item("&Display quality...", 703), item("&Manual...", 704), sep,
                        item("&System and Memory Info...   F2", 707)}),
    };
}

}  // namespace

const std::vector<MenuItemDef>& tamix_menu() {
    static const std::vector<MenuItemDef> menu = build();
    return menu;
}

void register_menus() { plat::register_menu_resource("TAMIXMENU", tamix_menu()); }
