// The numbered messages 0..74 shown by message_box.
#include "resources/strings.h"

namespace {
// The position in the array is the message id, and the numbers at the line ends are comments that
// nothing checks. A line put in or taken out in the middle renumbers the messages after it, so new
// ones belong at the end, together with a higher kMessageCount. Too many lines do not compile; too
// few do, and leave null pointers at the end instead of texts.
const char* const kMessages[kMessageCount] = {
    "Not enough memory to render",  // 0
    "Not enough real memory for film.",  // 1
    "Not enough real memory for film record",  // 2
    "Not enough real memory for film insertion",  // 3
    "Not enough memory for new film.",  // 4
    "Large Film window height is not recommended.",  // 5
    "Could not open the image file.",  // 6
    "Not enough memory for new image.",  // 7
    "Could not write the file header.",  // 8
    "Could not write the palette.",  // 9
    "Could not write the first frame.",  // 10
    "No images loaded.",  // 11
    "No source image specified.",  // 12
    "Cannot find settings file",  // 13
    "File is empty.",  // 14
    "File not found.",  // 15
    "Not enough memory for new curve.",  // 16
    "Incorrect file type.",  // 17
    "Image file type is not recognized.",  // 18
    "No Film strip loaded or created.",  // 19
    "Both source and target images have to be specified.",  // 20
    "Setting for this operation specifies no change.",  // 21
    "Not enough memory for operation",  // 22
    "Problem opening the window.",  // 23
    "Could not get the file header.",  // 24
    "File is truncated.",  // 25
    "Problem writing file.",  // 26
    "Not enough real memory for image.",  // 27
    "Redo cannot be used until an area selection is made.",  // 28
    "No image has been loaded to show information for.",  // 29
    "The current frame is larger than the total number.",  // 30
    "There is no zoomed view to dezoom.",  // 31
    "Number of frames must be more than one.",  // 32
    "Could not open new project file.",  // 33
    "File is not a Zolt Project File",  // 34
    "No result frame has been generated yet.",  // 35
    "File is not a TIFF image.",  // 36
    "Could not create the new image file.",  // 37
    "Not enough memory for the undo required for this operation.",  // 38
    "Not enough memory to get an undo.",  // 39
    "The view selected to dezoom is not zoomed.",  // 40
    "There are no images loaded to undo.",  // 41
    "File does not match the type requested.",  // 42
    "Not enough memory for I/O buffer.",  // 43
    "Not enough memory for decompression buffer.",  // 44
    "Decompression over-run in file.",  // 45
    "Current frame number is before start.",  // 46
    "Source image not specified for this frame.",  // 47
    "Target image not specified for this frame.",  // 48
    "There is no (more) undo history to restore.",  // 49
    "Not enough memory for new film frame.",  // 50
    "Not enough memory for motion list.",  // 51
    "Not enough real memory to undo.",  // 52
    "Unable to create FLC/FLI file.",  // 53
    "Not enough memory to open program interface.",  // 54
    "Settings file not found.",  // 55
    "Film strip is already ejected and empty.",  // 56
    "AVI files must be saved as a sequence.",  // 57
    "Zoom or De-Zoom was requested with no images loaded.",  // 58
    "Not enough virtual memory for operation",  // 59
    "Not enough real memory for operation",  // 60
    "Not enough virtual memory for mask",  // 61
    "Not enough real memory for mask",  // 62
    "I-Shape file was not found.",  // 63
    "There are no UNDO levels that have been undone.",  // 64
    "The settings for this operation will produce no change.",  // 65
    "Not enough memory for TREND curve.",  // 66
    "The paste buffer is empty.",  // 67
    "Not enough memory to make sequence list.",  // 68
    "Out of memory during trend rescaling.",  // 69
    "Not enough memory for resulting image",  // 70
    "Could not open the requested file.",  // 71
    "Area Edit found no existing Area Selection",  // 72
    "Could not write to the AVI file.",  // 73
    "Animation file is being saved with incomplete frames.",  // 74
};

// Pairs an id with its text for ids that have gaps and so cannot serve as an array index. The
// texts are string literals, which live as long as the program.
struct IdText {
    int id;
    const char* text;
};

// The names of the operations and of the sequence-only steps, under their operation ids.
const IdText kOperationNames[] = {
    {3111, "Asterize"},
    {3112, "Annular"},
    {3113, "Refract"},
    {3114, "Shine"},
    {3121, "Motion Blur"},
    {3122, "Spiral Blur"},
    {3123, "Explode"},
    {3131, "Dome"},
    {3132, "Caricature"},
    {3133, "Radial Wave"},
    {3134, "Perspective"},
    {3135, "Rotate"},
    {3141, "3-D Net"},
    {3142, "Random Tile"},
    {3143, "Pixelize"},
    {3144, "Cellular"},
    {3145, "Lined"},
    {3151, "Relief"},
    {3152, "Dither"},
    {3153, "Elevations"},
    {3161, "Clip"},
    {3162, "Merge"},
    {3163, "Enlarge"},
    {3164, "Reduce"},
    {3165, "Place"},
    {3166, "Clip Alpha"},
    {3171, "Contrast"},
    {3172, "Brightness"},
    {3173, "Gamma"},
    {3174, "Balance"},
    {3175, "Histogram"},
    {3176, "Color Fill"},
    {3177, "Color Sample"},
    {3178, "Colorize"},
    {3179, "Make Alpha"},
    {3181, "Derivative"},
    {3182, "Variance"},
    {3183, "Add Images"},
    {3184, "Subtract"},
    {3191, "* Swap Target & Source"},
    {3192, "* Remove Other Images"},
    {3193, "* Clone Target as Source"},
};
}  // namespace

// The order is the one shown to the user, not that of the ids: 806 stands before 805, and 814, 818
// and 815 come before 807. Code that needs the type has to take it from the id, 806 - 801 = 5, and
// not from the row. The two texts may differ in more than the '&': 805 is "TIFF (full color)
// uncompressed" in the list but "T&IFF (full color)" in the menu. The size is fixed at 17 here and
// in the header; a missing row would become an entry with id 0 and null texts.
const OfferedOutputType kOfferedOutputTypes[17] = {
    {801, "Full color Windows Bitmap", "&Full color Windows Bitmap"},
    {802, "256 color Windows Bitmap", "256 color Windows &Bitmap"},
    {803, "16 color Windows Bitmap", "&16 color Windows Bitmap"},
    {804, "2 color Windows Bitmap", "&2 color Windows Bitmap"},
    {806, "TIFF (full color) compressed", "&TIFF (full color) compressed"},
    {805, "TIFF (full color) uncompressed", "T&IFF (full color)"},
    {814, "Targa 24/32 bit compressed", "Tar&ga (24/32 bit) compressed"},
    {818, "Targa 24/32 bit uncompressed", "Targa (24/&32 bit)"},
    {815, "TRIM (full color)", "T&RIM (full color)"},
    {807, "Amiga IFF24/ILBM (full color)", "IFF24/I&LBM (full color)"},
    {808, "GIF (256 color)", "&GIF (256 color)"},
    {810, "256 color PCX", "256 color &PCX"},
    {811, "16 color PCX", "1&6 color PCX"},
    {812, "2 color PCX", "2 color &B+W PCX"},
    {813, "Animator FLIC animation", "A&nimator FLIC animation"},
    {816, "256 color AVI", "256 color &AVI"},
    {817, "24-bit    AVI", "24-bit    A&VI"},
};

const char* message_string(int id) {
    // Both ends are tested because id is signed: -1 and 75 give the empty text, 0 and 74 are the
    // first and last messages. The empty text is a real string, not null, so a caller can use it
    // without a test.
    if (id < 0 || id >= kMessageCount) return "";
    return kMessages[id];
}

// Tries the three tables in turn. Their ids do not overlap (0 to 74, 801 to 818, 3111 to 3193), so
// the order of the searches does not affect the result; a new table has to keep clear of these
// ranges or it will be hidden by an earlier one. The pointer returned refers to static text that
// the caller must not free.
const char* string_resource(int id) {
    if (id >= 0 && id < kMessageCount) return kMessages[id];
    // Gives the plain text, without the mnemonic mark. The rows are not sorted by id, so the
    // search has to go through them one by one.
    for (const OfferedOutputType& type : kOfferedOutputTypes)
        if (type.id == id) return type.text;
    // These names can differ from the labels in the menu: 3113 gives "Refract", while the menu
    // says "&Refraction".
    for (const IdText& entry : kOperationNames)
        if (entry.id == id) return entry.text;
    // Reached by ids in the gaps as well as by those outside the ranges: 809, 3115 and -1 all end
    // here.
    return "";
}
