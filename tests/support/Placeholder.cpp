namespace quarnell {
void testSupportPlaceholder() {}
}  // namespace quarnell
