#pragma once

// The host's database: creating a database file (schema, the database's routines, the role,
// demo data) and reading what it holds.
#include "host/database/database_creator.h"
#include "host/database/demo_data.h"
#include "host/database/demo_report.h"
#include "host/database/init_db_command.h"
#include "host/database/role_password.h"
#include "host/database/schema_builder.h"
#include "host/database/sql_runner.h"
