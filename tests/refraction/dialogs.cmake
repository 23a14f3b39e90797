kepo_add_gtest(refraction_dialog_framework_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialog_framework_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/soft_lens_test.cpp
  LIBS kepo_refraction_logic)
kepo_add_gtest(refraction_dialogs_window_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_window_test.cpp
  LIBS kepo_refraction_ui Qt6::Test)
target_compile_definitions(refraction_dialogs_window_test PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# Renders every dialog in German and English into PNG files (not a test).
add_executable(refraction_dialog_snapshots ${CMAKE_CURRENT_LIST_DIR}/dialog_snapshots.cpp)
target_link_libraries(refraction_dialog_snapshots PRIVATE kepo_refraction_ui kepo_workspace_ui)
target_compile_definitions(refraction_dialog_snapshots PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

# The calculation buttons of the main window.
kepo_add_gtest(refraction_main_window_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_window_calculation_test.cpp
  LIBS kepo_workspace_ui Qt6::Test)
target_compile_definitions(refraction_main_window_test PRIVATE KEPO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
