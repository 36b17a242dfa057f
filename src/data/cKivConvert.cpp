/*
 * Turns an int into decimal text with std::to_string, so 0 gives "0".
 */
#include "data/cKivConvert.h"

std::string cKivConvert::convert_int_to_txt_string(int value) { return std::to_string(value); }
