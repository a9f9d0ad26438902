# Kelvora: `make run`, `make test`, `make bench`.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release

.PHONY: setup test run bench clean

setup:
	@scripts/setup

test: setup
	@cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DKELVORA_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)
	@scripts/run-tests $(TEST_DIR) $(JOBS)

$(RELEASE_DIR)/CMakeCache.txt:
	@cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

release: setup $(RELEASE_DIR)/CMakeCache.txt
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

# Only what runs: the application and the shop server program, not the tests and benchmarks.
run: setup $(RELEASE_DIR)/CMakeCache.txt
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target kelvora kelvora-shopserver
	@scripts/run $(RELEASE_DIR)

bench: release
	@scripts/bench $(RELEASE_DIR)

clean:
	rm -rf build out
