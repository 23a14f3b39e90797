# Printed order form: template chain, placeholders, staging and sent rule
# (logic, on SQLite and the throw-away PostgreSQL server); the form as PDF
# read back with pdftotext; the print preview driven with clicks (offscreen).
kepo_add_gtest(kepo_print_form_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/print_form_test.cpp
  LIBS kepo_print_form
  FIXTURES kepo_pg)
target_compile_definitions(kepo_print_form_tests PRIVATE KEPO_TEST_PG_DIR="${KEPO_TEST_PG_DIR}")

kepo_add_gtest(kepo_order_form_pdf_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/order_form_pdf_test.cpp
  LIBS kepo_order_form_layout)
target_compile_definitions(kepo_order_form_pdf_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

kepo_add_gtest(kepo_order_preview_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/order_preview_window_test.cpp
  LIBS kepo_order_preview Qt6::Test)
target_compile_definitions(kepo_order_preview_window_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The order sheet's fax and report buttons through the preview in the main window.
kepo_add_gtest(kepo_order_form_window_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/order_form_window_test.cpp
  LIBS kepo_workspace_ui kepo_ordering_ui kepo_order_preview Qt6::Test)
target_compile_definitions(kepo_order_form_window_tests PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
