namespace quarnell { void testSupportPlaceholder() {} }
