kepo_add_gtest(order_exchange_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/xml_order_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/soap_message_test.cpp
  LIBS kepo_order_exchange)
target_compile_definitions(order_exchange_tests PRIVATE
  KEPO_ORDER_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data/order_exchange")

# The web client against the loopback server.
kepo_add_gtest(order_exchange_web_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/online_order_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/online_order_db_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/web_services_test.cpp
  LIBS kepo_order_exchange kepo_loopback_server)
target_compile_definitions(order_exchange_web_tests PRIVATE
  KEPO_ORDER_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data/order_exchange")

# Partner order import and input lines, on files written by hand.
kepo_add_gtest(partner_order_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/partner_order_test.cpp
  LIBS kepo_order_exchange)
target_compile_definitions(partner_order_tests PRIVATE
  KEPO_ORDER_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data/order_exchange")
