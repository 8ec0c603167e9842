// Opening and closing the Plain Graphics library and its workstations, and
// their activation.
#pragma once

#include <cstdint>

void PG_SET_CLOSED(int32_t& status);
bool PG_INQ_OPEN(int32_t& status);
void PG_OPEN(int32_t argument, int32_t& status);
void PG_CLOSE(int32_t& status);
void PG_SET_WINDOW(int32_t x, int32_t y, int32_t width, int32_t height, int32_t& status);
void PG_OPEN_WK(int32_t id, int32_t connection, int32_t device_type, int32_t& status);
void PG_CLOSE_WK(int32_t id, int32_t& status);
void PG_ACTIVATE_WK(int32_t id, int32_t& status);
void PG_DEACTIVATE_WK(int32_t id, int32_t& status);
