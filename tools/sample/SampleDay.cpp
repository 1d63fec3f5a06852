namespace quarnell { void sampleDayPlaceholder() {} }
