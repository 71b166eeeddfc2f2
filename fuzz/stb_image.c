// stb_image's decoders, compiled from the system header so that the fuzzer
// sees (and the address checker watches) the code the image reader runs.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
