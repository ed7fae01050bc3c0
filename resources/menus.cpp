// The main window's menu bar: nine pop-ups, every command with its id and mnemonic.
#include "resources/menus.h"

#include "resources/command_ids.h"
#include "resources/strings.h"

namespace {

using namespace cmd;
using plat::MenuItemDef;
using plat::menu_separator;

// Makes a leaf entry: a label, a command id that is not 0, and an empty list of children. The
// empty list sets it apart from what popup makes, so a command that should open a sub-menu has to
// go through popup instead.
MenuItemDef item(const char* text, uint32_t id) { return MenuItemDef{text, id, 0, {}}; }
// Makes an entry that opens a list. Its id is 0 because choosing it issues no command; the entries
// sit in the last member. The list comes in by value, so a braced list and the result of
// output_type_items both fit, and it is then moved on, which saves one more copy of a tree that
// can be several levels deep.
MenuItemDef popup(const char* text, std::vector<MenuItemDef> items) { return MenuItemDef{text, 0, 0, std::move(items)}; }

// In the order the sequence controls offer the types; 24-bit PCX is not offered.
std::vector<MenuItemDef> output_type_items() {
    std::vector<MenuItemDef> items;
    // Order and ids both come from the table, so moving or adding a type there changes this
    // sub-menu with no edit here. The first row, for example, becomes the item "&Full color
    // Windows Bitmap" with id 801. menuText is used rather than text because it carries the '&' of
    // the mnemonic. The cast is needed because the table holds the id as an int while item takes
    // an unsigned one.
    for (const OfferedOutputType& type : kOfferedOutputTypes) items.push_back(item(type.menuText, uint32_t(type.id)));
    return items;
}

// Builds the tree from the inside out: the innermost lists are made first and become the children
// of the popup around them. The nesting and order of the braces are the nesting and order of the
// menus, so moving a line moves the command on screen while its id stays the same.
std::vector<MenuItemDef> build() {
    // One separator value serves all the groups. Each use in a braced list below is a copy, so the
    // entries share nothing with each other.
    const MenuItemDef sep = menu_separator();
    // The '&' stands before the letter that selects the entry from the keyboard. The nine titles
    // use different letters: File has F, so Filmstrip uses its i, "F&ilmstrip". A new title needs
    // a letter not yet taken on the bar. Key names at the end of a label, such as "F2", "F3" and
    // "F4", are plain text with spaces before them; nothing here ties the key to the command, so
    // changing the label does not change the key.
    return {
        popup("&File",
              {item("&Open Project...", kOpenProject), item("S&ave Project As...", kSaveProjectAs),
               item("Close P&roject", kCloseProject), sep, item("&New Image...", kNewImage),
               item("&Load Image...", kLoadImage), item("&Save Image as...", kSaveImageAs),
               item("&Clone Image...", kCloneImage), sep,
               popup("Output File &Type", output_type_items()),
               sep,
               popup("Output &Palette Selection",
                     {item("&Default palette", kPaletteDefault), item("&Choose palette colors", kPaletteChoose),
                      item("&Gray scale palette", kPaletteGray)}),
               sep, item("E&xit", kExit)}),
        popup("&Generate", {item("&Apply to Sequence...", kApplyToSequence), sep,
                            item("Specify Sequential &Images...", kSequentialImages),
                            item("Specify Sequential A&rea Selections...", kSequentialAreas),
                            item("Specify Sequential &Op. Settings...", kSequentialOpSettings), sep,
                            item("Set &Maximum Number of Operations...", kMaximumOperations), sep,
                            item("Specify &Source...", kSpecifySource)}),
        popup("&Display",
              {item("&RGB 24-bit", kDisplayRgb24), item("RGB &16-bit", kDisplayRgb16),
               item("&256 Color", kDisplay256Color), item("256 &Gray", kDisplay256Gray),
               item("&64 Gray", kDisplay64Gray), item("&16 Color", kDisplay16Color), item("16 Gr&ay", kDisplay16Gray),
               item("2 level &B + W", kDisplayBlackWhite), sep, item("&Info on Display...", kDisplayInfo), sep,
               item("&Dark Background", kDarkBackground), item("&Light Progress Bar", kLightProgressBar), sep,
               item("&Size Windows...", kSizeWindows), item("&Maintain Aspect Ratio", kMaintainAspect), sep,
               item("Beep when &Palette changes", kPaletteBeep)}),
        popup("&Settings",
              {item("Show S&equence controls...", kSequenceControls), sep,
               item("Affect Alpha in &View", kAffectAlphaInView), item("Affect &RGB Only", kAffectRgbOnly),
               item("Affect &Alpha Only", kAffectAlphaOnly), sep, item("Number of &Undo levels...", kUndoLevels), sep,
               item("A&ccumulate Changes", kAccumulateChanges), sep, item("&Keep a log file", kKeepLog)}),
        popup("&Area", {item("Show Area Tool&box", kAreaToolbox), sep, item("&Load Area Select File...", kLoadAreaFile),
                        item("&Save Area Select File...", kSaveAreaFile), sep, item("&Font style...", kFontStyle), sep,
                        item("R&oundness...", kRoundness), item("&Key color...", kKeyColor),
                        item("K&ey Range...", kKeyRange), sep, item("&Transparency Controls...   F3", kTransparency),
                        sep, item("&Mask with Alpha", kMaskWithAlpha)}),
        popup("F&ilmstrip",
              {item("&Show Filmstrip", kShowFilmstrip), sep, item("&Load Filmstrip...", kLoadFilm),
               item("&Save Filmstrip...", kSaveFilm), item("Save filmstrip as FLI&C...", kSaveFilmFlic),
               item("Save filmstrip as  &8-bit AVI...", kSaveFilmAvi8),
               item("Save filmstrip as &24-bit AVI...", kSaveFilmAvi24), sep,
               item("Filmstrip &Pixel Resolution...", kFilmResolution), item("&Animate Film", kAnimateFilm),
               popup("A&nimation Settings", {item("&Pong", kFilmPong), item("&Reverse", kFilmReverse)}), sep,
               item("Animation File Frame &Rate...", kFrameRate), sep,
               item("S&croll updates onto filmstrip", kFilmScrollUpdates),
               item("Place updates in &Current frame", kFilmUpdateCurrent),
               item("Do N&ot update Filmstrip", kFilmNoUpdate)}),
        popup("&Operations",
              {item("Show &Operation Controls", kShowOperationControls), sep,
               item("&Load Op. Settings File...", kLoadOpSettings), item("&Save Op. Settings File...", kSaveOpSettings),
               sep,
               popup("L&ighting", {item("&Asterize", kOpAsterize), item("A&nnular", kOpAnnular),
                                   item("&Refraction", kOpRefraction), item("&Shine", kOpShine)}),
               popup("&Motion", {item("&Motion Blur", kOpMotionBlur), item("&Spiral Blur", kOpSpiralBlur),
                                 item("&Explode", kOpExplode)}),
               popup("&Geometric",
                     {item("&Dome", kOpDome), item("&Caricature", kOpCaricature), item("&Radial Wave", kOpRadialWave),
                      item("&Perspective", kOpPerspective), item("R&otate", kOpRotate)}),
               popup("&Patterns",
                     {item("&3-D Net", kOpNet3d), item("&Random Tile", kOpRandomTile), item("&Pixelize", kOpPixelize),
                      item("Point &Cellular", kOpPointCellular), item("&Lined", kOpLined)}),
               popup("&Texture",
                     {item("&Relief", kOpRelief), item("&Dither", kOpDither), item("&Elevations", kOpElevations)}),
               popup("Mat&hematical", {item("&Derivative", kOpDerivative), item("&Variance", kOpVariance),
                                       item("&Add Images", kOpAddImages), item("&Subtract Images", kOpSubtractImages)}),
               popup("&Collage",
                     {item("&Clip", kOpClip), item("&Merge", kOpMerge), item("&Place", kOpPlace),
                      item("&Enlarge", kOpEnlarge), item("&Reduce", kOpReduce), item("Clip &Alpha", kOpClipAlpha)}),
               popup("Standard &Adjustments",
                     {item("Color &Fill", kOpColorFill), item("Co&lorize", kOpColorize),
                      item("&Brightness", kOpBrightness), item("&Contrast", kOpContrast), item("&Gamma", kOpGamma),
                      item("B&alance", kOpBalance), item("&Histogram", kOpHistogram), item("&Sample", kOpSample),
                      item("Make &Alpha", kOpMakeAlpha)})}),
        popup("&View",
              {item("&Open another view...", kOpenAnotherView), item("Display &Alpha View...", kAlphaView), sep,
               item("&Image Information...", kImageInfo), item("&Change Image Info...   F4", kChangeImageInfo)}),
        popup("&Help", {item("&About Kestrane: Zolt...", kAbout), item("&Getting started...", kHelpGettingStarted),
                        item("&Display quality...", kHelpDisplayQuality), item("&Manual...", kHelpManual), sep,
                        item("&System and Memory Info...   F2", kSystemInfo)}),
    };
}

}  // namespace

// Gives out the one shared tree by const reference. Callers read it in place and cannot change it,
// and a reference or pointer to an entry stays good until the program's static objects are
// destroyed.
const std::vector<MenuItemDef>& tamix_menu() {
    // Built on the first call and kept, so the nested lists, whose entries are copied at each
    // level of braces, are put together once. Being local to the function, it is also ready for a
    // caller that runs before main, whatever order the source files are initialised in.
    static const std::vector<MenuItemDef> menu = build();
    return menu;
}

// The string is the key under which the window system files the menu, so it has to agree with the
// name used to load it. The tree passed is the static one from tamix_menu, which outlives this
// call.
void register_menus() { plat::register_menu_resource("TAMIXMENU", tamix_menu()); }
