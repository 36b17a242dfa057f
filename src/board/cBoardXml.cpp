/*
 * Opens board documents through cXml, with its second argument fixed to false.
 */
#include "board/cBoardXml.h"

#include <memory>

cXml* cBoardXml::open(const std::string& path) {
    return cXml::open(path, false);
}
