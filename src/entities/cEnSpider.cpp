/*
 * Defines the spider's defaulted constructor; its fields are those of cEntity.
 */
#include "cEnSpider.h"

cEnSpider::cEnSpider() = default;
