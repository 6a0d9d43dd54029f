#pragma once

// The fixed ways in which the writers turn numbers into text.
#include "export/number_text/date_time_text.h"
#include "export/number_text/general_text.h"
#include "export/number_text/whole_number_text.h"
#include "export/number_text/zmap_value_text.h"
