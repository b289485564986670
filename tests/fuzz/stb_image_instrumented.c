// stb_image's decoder compiled into the fuzz programs, so that the sanitizers see inside it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
