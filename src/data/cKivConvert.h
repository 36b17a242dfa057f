#pragma once
#include <string>

class cKivConvert {
public:
    // Decimal text of a 32-bit integer: no leading zeros or spaces, "-" for negatives.
    static std::string convert_int_to_txt_string(int value);
};
